# The layers link only downward: a library that includes a header of a layer above it does not
# compile, because that header is not among the ones staged for it. Each probe includes one such
# header with exactly the include folders the library compiles with, and must fail to find it.
set(layer_probes
  "chainlight_kit|store/LocalData.h"
  "chainlight_store|board/Game.h"
  "chainlight_bridges|board/GameController.h"
  "chainlight_board|screens/UIManager.h"
  "chainlight_board|results/CoinReward.h"
  "chainlight_board|hazards/GameHazards.h"
  "chainlight_hazards|results/CoinReward.h"
  "chainlight_results|screens/UIManager.h"
  "chainlight_screens|scene/SceneBuilder.h"
  "chainlight_generator|board/Game.h"
  "chainlight_levelmap|daily/DailyChallenge.h"
  "chainlight_daily|scene/SceneBuilder.h"
  "chainlight_scene|app/App.h")
foreach(probe IN LISTS layer_probes)
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 library)
  list(GET parts 1 header)
  string(MAKE_C_IDENTIFIER "${library}_${header}" id)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${id}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  add_test(NAME Layers.${library}.CannotInclude.${header}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
            "-I$<JOIN:$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>,;-I>" ${source}
    COMMAND_EXPAND_LISTS)
  set_tests_properties(Layers.${library}.CannotInclude.${header} PROPERTIES
    PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
endforeach()
# And the probe itself works: a layer sees what lies below it.
set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/downward.cpp)
file(WRITE ${source} "#include \"screens/UIManager.h\"\n#include \"board/Game.h\"\n#include \"store/LocalData.h\"\n")
add_test(NAME Layers.chainlight_screens.SeesTheLayersBelow
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
          "-I$<JOIN:$<TARGET_PROPERTY:chainlight_screens,INTERFACE_INCLUDE_DIRECTORIES>,;-I>" ${source}
  COMMAND_EXPAND_LISTS)
