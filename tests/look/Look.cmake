# The sessions the contact sheets in docs/ are made of: look_sessions plays them on the headless
# game and writes each as a recording that scripts/contact-sheets.sh replays with the program.
add_executable(look_sessions ${CMAKE_CURRENT_SOURCE_DIR}/look/sessions/LookSessions.cpp)
target_link_libraries(look_sessions PRIVATE chainlight_test_support chainlight_app chainlight_warnings)
