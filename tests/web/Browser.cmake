# The page played in a real browser: web_level1_taps proves on the headless game which taps win
# level 1; the browser test plays them on the browser build's page (build/web/page) in headless
# Chromium, and compares the page's daily boards with those web_daily_digests makes natively. It is
# skipped, with one line saying why, where the page, Chromium or puppeteer-core (npm install in
# tests/web) is absent.
add_executable(web_level1_taps ${CMAKE_CURRENT_SOURCE_DIR}/web/taps/Level1Taps.cpp)
target_link_libraries(web_level1_taps PRIVATE chainlight_test_support chainlight_warnings)
add_executable(web_daily_digests ${CMAKE_CURRENT_SOURCE_DIR}/web/daily/DailyDigests.cpp)
target_link_libraries(web_daily_digests PRIVATE chainlight_generator chainlight_warnings)
find_program(NODE node)
set(CHAINLIGHT_WEB_PAGE ${PROJECT_SOURCE_DIR}/build/web/page CACHE PATH "The browser build's page folder the browser test plays")
if(NODE)
  add_test(NAME web.BrowserPlaysLevelOne
    COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser-test.mjs --page ${CHAINLIGHT_WEB_PAGE}
            --taps $<TARGET_FILE:web_level1_taps> --daily $<TARGET_FILE:web_daily_digests>)
  # Half a minute, alone on the machine: in the slow suite.
  set_tests_properties(web.BrowserPlaysLevelOne PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL ON LABELS slow)
endif()
