# Installing and packaging. `cmake --install` lays out a prefix (bin/qbx,
# share/qbx/strings/, the man page, the README); CPack turns it into a .deb
# on Debian and a zip on Windows. The game finds its data relative to its
# own file, so an install keeps working when its prefix is moved.
include(GNUInstallDirs)

# The installed data folder as seen from the installed program.
file(RELATIVE_PATH QBX_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/qbx)
target_compile_definitions(qbx_core PUBLIC QBX_DATA_FROM_BIN="${QBX_DATA_FROM_BIN}")

# Release builds carry no symbols or debug information.
if(APPLE)
    target_link_options(qbx PRIVATE $<$<CONFIG:Release,MinSizeRel>:-Wl,-S,-x>)
elseif(NOT MSVC)
    target_link_options(qbx PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

if(WIN32)
    # One folder to unpack: qbx.exe with strings/ beside it and a read-me.
    install(TARGETS qbx RUNTIME DESTINATION .)
    install(DIRECTORY strings DESTINATION .)
    install(FILES packaging/windows/README.txt DESTINATION .)
else()
    install(TARGETS qbx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY strings DESTINATION ${CMAKE_INSTALL_DATADIR}/qbx)
    # The man page and the changelog go in compressed, as Debian keeps
    # them (gzip -n: the same bytes from every build).
    configure_file(doc/qbx.6.in qbx.6 @ONLY)
    configure_file(packaging/debian/changelog.in changelog @ONLY)
    find_program(QBX_GZIP gzip REQUIRED)
    set(QBX_COMPRESSED_DOCS ${CMAKE_CURRENT_BINARY_DIR}/qbx.6.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    foreach(compressed ${QBX_COMPRESSED_DOCS})
        string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
        add_custom_command(OUTPUT ${compressed}
            COMMAND ${QBX_GZIP} -9nkf ${plain}
            DEPENDS ${plain} VERBATIM)
    endforeach()
    add_custom_target(qbx_compressed_docs ALL DEPENDS ${QBX_COMPRESSED_DOCS})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qbx.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES README.md packaging/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME qbx)
set(CPACK_PACKAGE_VENDOR "qbx")
set(CPACK_PACKAGE_CONTACT "qbx developers <qbx@${QBX_WEB_HOST}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${QBX_WEB_HOST}/qbx/down.html")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle-adventure game for the text console (in Chinese)")
set(CPACK_PACKAGE_DESCRIPTION "Seven grid-maze levels and a pipe run, each a trick puzzle whose printed
rules change under the player's feet, every ending told as typewriter
narration. Played with the keyboard in any terminal; held keys are exact
in terminals with the kitty keyboard protocol.")

find_program(QBX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(QBX_DPKG_SHLIBDEPS)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    # Debian keeps games in /usr/games; the data folder is found from the
    # program's own folder, and ../share/qbx is the same from there.
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_games_dir.cmake)
    # Depends: the libraries the binary really links, as dpkg-shlibdeps
    # finds them. curl fetches the version file, xdg-open shows the
    # download page; the game plays without either.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "curl, xdg-utils")
else()
    set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
