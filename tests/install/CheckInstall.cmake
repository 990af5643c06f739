# Installs the build into PREFIX, checks the layout, then runs the installed game on a changed
# copy of a level file: the menu must show the installed file's title, not the source tree's.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code})")
endif()
foreach(path bin/checkers3d bin/checkers-tools share/applications/checkers3d.desktop
             share/icons/hicolor/scalable/apps/checkers3d.svg share/checkers3d/levels/level01.txt
             share/checkers3d/levels/level15.txt)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/checkers3d.desktop entry)
foreach(line "Exec=checkers3d" "Icon=checkers3d" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

file(READ ${PREFIX}/share/checkers3d/levels/level01.txt level)
string(REPLACE "title: Two last men" "title: Installed copy" level "${level}")
file(WRITE ${PREFIX}/share/checkers3d/levels/level01.txt "${level}")
file(WRITE ${PREFIX}/script.txt
  "load MainManu\nseconds 0.3\ntap-object ModeSwitch\ntap-object PlayLevels\nseconds 0.3\nexpect-widget Level1 text \"Level 1\\nInstalled copy\"\nload Level1\nexpect-scene Level1\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CHECKERS3D_DATA_DIR
                        ${PREFIX}/bin/checkers3d --script ${PREFIX}/script.txt --data-dir ${PREFIX}/user-data
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${code}):\n${out}\n${err}")
endif()
