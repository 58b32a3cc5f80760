# What both Windows toolchain files set up for wine, included after they set
# KVADRAT_WINE_WIDTH (64 or 32) and KVADRAT_WINE_PREFIX: every program runs
# through cmake/wine.sh, and the tests that run one need the fixture
# wine_server (tests/CMakeLists.txt), which makes the prefix ready and starts
# its server before them and ends it after them.
set(KVADRAT_WINE ${CMAKE_CURRENT_LIST_DIR}/wine.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KVADRAT_WINE} run ${KVADRAT_WINE_WIDTH} ${KVADRAT_WINE_PREFIX})
set(KVADRAT_EMULATOR_FIXTURE wine_server)
