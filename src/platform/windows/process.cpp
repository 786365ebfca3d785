#include "platform/windows/process.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "platform/curl_options.h"
#include "platform/file_replacement.h"
#include "platform/windows/command_line.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// A handle the child can be given (inheritable) or one for the game alone.
OwnedHandle open_file(const std::wstring& path, DWORD access, DWORD disposition, bool inheritable) {
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, inheritable};
    HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Limits what a child inherits to the given handles, so it gets none of
// the game's others.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_ = std::make_unique<char[]>(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        list_ = list;
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr))
            usable_ = false;
    }
    ~InheritedHandles() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    // Null when the list could not be made.
    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return usable_ ? list_ : nullptr; }

private:
    std::vector<HANDLE> handles_;
    std::unique_ptr<char[]> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool usable_ = true;
};

// curl.exe from the system folder, so that no curl.exe lying in the game's
// folder is run instead; PATH where Windows has none of its own.
std::wstring curl_program() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::wstring path = std::wstring(folder, length) + L"\\curl.exe";
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return L"curl.exe";
}

// Runs argv with the given (inheritable) handles as its standard output and
// input/error, no console, and waits for it. Its exit status, or -1.
int run_with_output(const std::vector<std::wstring>& argv, HANDLE output, HANDLE nothing, const ChildWait& wait) {
    InheritedHandles inherited({output, nothing});
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nothing;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = nothing;
    startup.lpAttributeList = inherited.list();
    if (!startup.lpAttributeList) return -1;

    std::wstring line = command_line(argv);  // CreateProcessW may write into it
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                        nullptr, nullptr, &startup.StartupInfo, &process))
        return -1;
    CloseHandle(process.hThread);
    OwnedHandle child(process.hProcess);
    try {
        wait(child.get());
    } catch (...) {
        TerminateProcess(child.get(), 1);
        WaitForSingleObject(child.get(), INFINITE);
        throw;
    }
    DWORD status = 0;
    return GetExitCodeProcess(child.get(), &status) ? static_cast<int>(status) : -1;
}

}  // namespace

bool open_in_browser(const std::wstring& url) {
    if (url.rfind(L"http://", 0) != 0 && url.rfind(L"https://", 0) != 0) return false;
    auto result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

int run_into_file(const std::vector<std::wstring>& argv, const std::wstring& path, const ChildWait& wait) {
    FileReplacement output(narrow(path));
    OwnedHandle nothing = open_file(L"NUL", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, true);
    if (!output.ok() || !nothing || argv.empty()) return -1;
    if (!SetHandleInformation(output.handle(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return -1;
    int status = run_with_output(argv, output.handle(), nothing.get(), wait);
    if (status != 0) return status;
    return output.commit() ? 0 : -1;
}

void download_with_curl(const std::wstring& url, const std::wstring& path, const ChildWait& wait) {
    // Whatever a failed transfer wrote is not a version file.
    std::vector<std::wstring> argv = {curl_program()};
    for (const std::string& option : curl_options()) argv.push_back(widen(option));
    argv.push_back(url);
    if (run_into_file(argv, path, wait) != 0) replace_file(narrow(path), "");
}

}  // namespace qbx::platform
