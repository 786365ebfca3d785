# For the checks that build the game in a tree of their own (sourced).

# Ends the check when anything it needs is missing: skipped (77), with the
# reason on a line "skipped: ..." for the summary of `make test`, or failed
# under CI, where everything must be installed.
#   cannot_check_without WHAT MISSING...
cannot_check_without() {
    local what=$1 missing
    shift
    [ $# -eq 0 ] && return 0
    missing=$(printf '%s, ' "$@")
    if [ -n "${CI:-}" ]; then
        echo "cannot check $what without: ${missing%, }"
        exit 1
    fi
    echo "skipped: $what needs ${missing%, }"
    exit 77
}

# Creates the tree and holds its lock until the script ends: one check at a
# time per tree.
own_tree() {
    mkdir -p "$1"
    exec 9>"$1/.lock"
    flock 9
}

# Runs a step with its output in LOG, shown only when the step fails.
#   quietly LOG COMMAND...
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed: $*"
        cat "$log"
        exit 1
    fi
}
