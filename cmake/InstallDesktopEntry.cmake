# Installs the desktop menu's entry for Vivarium: its command is named by its full path, which is
# known only now (`cmake --install build --prefix DIR` may choose another prefix than the build's).
# Run by `cmake --install` with VIVARIUM_SOURCE_DIR and VIVARIUM_BINARY_DIR set.
set(command "${CMAKE_INSTALL_PREFIX}/bin/vivarium")
# The entry's quoting rules: a backslash, double quote, back quote or dollar sign in a quoted
# argument is escaped with a backslash, whose own backslash the string rules double; % is doubled.
string(REPLACE "\\" "\\\\\\\\" command "${command}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" command "${command}")
endforeach()
string(REPLACE "%" "%%" command "${command}")
set(VIVARIUM_EXEC "\"${command}\"")
configure_file("${VIVARIUM_SOURCE_DIR}/cmake/vivarium.desktop.in" "${VIVARIUM_BINARY_DIR}/install/vivarium.desktop"
               @ONLY)
file(INSTALL "${VIVARIUM_BINARY_DIR}/install/vivarium.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
