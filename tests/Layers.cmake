# The layers link only downward: a library that includes a header of a layer above it does not
# compile, because that header is not among the ones staged for it. Each probe includes one such
# header with exactly the include folders the library compiles with, and must fail to find it.
# There is one probe for every arrow of the layer graph (README, src/CMakeLists.txt), from the
# library below to the one above, and one for each pair of neighbours that link neither way.
set(layer_probes
  "chainlight_platform|kit/Tools.h"
  "chainlight_kit|store/LocalData.h"
  "chainlight_store|bridges/AudioManager.h"
  "chainlight_store|board/Game.h"
  "chainlight_bridges|board/GameController.h"
  "chainlight_rules|bridges/AudioManager.h"
  "chainlight_rules|board/Game.h"
  "chainlight_board|screens/UIManager.h"
  "chainlight_board|results/CoinReward.h"
  "chainlight_board|hazards/GameHazards.h"
  "chainlight_board|gallery/ViewPin.h"
  "chainlight_hazards|results/CoinReward.h"
  "chainlight_hazards|scene/SceneBuilder.h"
  "chainlight_results|hazards/GameHazards.h"
  "chainlight_results|screens/UIManager.h"
  "chainlight_screens|home/ViewHome.h"
  "chainlight_screens|book/ViewBook.h"
  "chainlight_screens|scene/SceneBuilder.h"
  "chainlight_home|book/ViewBook.h"
  "chainlight_home|levelmap/SelectLevel.h"
  "chainlight_book|home/ViewHome.h"
  "chainlight_book|levelmap/SelectLevel.h"
  "chainlight_gallery|screens/UIManager.h"
  "chainlight_gallery|levelmap/SelectLevel.h"
  "chainlight_levelmap|hazards/GameHazards.h"
  "chainlight_levelmap|scene/SceneBuilder.h"
  "chainlight_scene|platform/sdl/SdlWindow.h"
  "chainlight_rules|board/generator/LevelMaker.h"
  "chainlight_generator|board/Game.h"
  "chainlight_generator|daily/DailyChallenge.h"
  "chainlight_levelmap|daily/DailyChallenge.h"
  "chainlight_daily|hazards/GameHazards.h"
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
# And the probe itself works: a layer sees what lies below it, on every branch it links.
set(downward_probes
  "chainlight_screens|screens/UIManager.h,board/Game.h,store/LocalData.h"
  "chainlight_scene|hazards/GameHazards.h,levelmap/SelectLevel.h,gallery/ViewPin.h")
foreach(probe IN LISTS downward_probes)
  string(REPLACE "|" ";" parts "${probe}")
  string(REPLACE "," ";" parts "${parts}")
  list(POP_FRONT parts library)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${library}_downward.cpp)
  set(text "")
  foreach(header IN LISTS parts)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${source} "${text}")
  add_test(NAME Layers.${library}.SeesTheLayersBelow
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
            "-I$<JOIN:$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>,;-I>" ${source}
    COMMAND_EXPAND_LISTS)
endforeach()
