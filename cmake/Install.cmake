# `cmake --install build`: the program's folder where its user can write, since saved populations
# live beside the program (<prefix>/lib/vivarium/: the program, Images/, fonts/, help.html), the
# `vivarium` command (<prefix>/bin/vivarium, a link to the program, which finds its folder through
# the link), and the desktop menu's entry with its icon. The prefix is the user's own ~/.local
# unless CMAKE_INSTALL_PREFIX or `--prefix` says otherwise. Included from the top CMakeLists.txt.

set(vivarium_program_folder lib/vivarium)

install(TARGETS vivarium RUNTIME DESTINATION ${vivarium_program_folder})
# What the build put beside the executable (cmake/CopyAssets.cmake); without the system's font the
# build has no fonts/, and the program runs without its status text.
install(DIRECTORY ${PROJECT_BINARY_DIR}/Images ${PROJECT_BINARY_DIR}/fonts DESTINATION ${vivarium_program_folder}
        OPTIONAL)
install(FILES ${PROJECT_BINARY_DIR}/help.html DESTINATION ${vivarium_program_folder})

# A relative link, so that the installed tree still works when moved or staged with DESTDIR.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install)
file(CREATE_LINK ../${vivarium_program_folder}/vivarium ${PROJECT_BINARY_DIR}/install/vivarium SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/install/vivarium DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/Images/source/vivarium.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/Images/vivarium.png DESTINATION share/icons/hicolor/128x128/apps)
install(CODE "set(VIVARIUM_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\nset(VIVARIUM_BINARY_DIR \"${PROJECT_BINARY_DIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
