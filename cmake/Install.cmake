# Desktop integration of the program (launcher entry and icon), and the link of the program's
# tests to the program's library.
if(TARGET chainlight)
  set(ICON_PNG ${PROJECT_BINARY_DIR}/icons/chainlight.png)
  add_custom_command(
    OUTPUT ${ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND ${RSVG_CONVERT} --width 256 --height 256 --format png --output ${ICON_PNG} ${PROJECT_SOURCE_DIR}/assets/chainlight.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/chainlight.svg
    COMMENT "Rasterising the icon"
    VERBATIM)
  add_custom_target(icon ALL DEPENDS ${ICON_PNG})
  install(FILES ${PROJECT_SOURCE_DIR}/assets/chainlight.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

# tests/app drives the real frame loop and runs the program itself, so it needs the program's
# library, the program and the assets.
if(TARGET tests_app AND TARGET chainlight_app)
  target_link_libraries(tests_app PRIVATE chainlight_app)
  add_dependencies(tests_app assets chainlight)
endif()

# The install tree is complete and the installed program finds its assets.
if(TARGET chainlight AND CHAINLIGHT_BUILD_TESTS)
  add_test(NAME InstallTree.ProgramStartsFromThePrefix
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-check.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(InstallTree.ProgramStartsFromThePrefix PROPERTIES TIMEOUT 300)
endif()
