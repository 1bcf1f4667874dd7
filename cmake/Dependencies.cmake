# System libraries, all from Debian packages installed by scripts/install-deps.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Debian's Bullet config file is broken; the find module works.
find_package(Bullet MODULE REQUIRED)
add_library(st_bullet INTERFACE)
target_include_directories(st_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(st_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither a config file nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(st_recast INTERFACE)
target_include_directories(st_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(st_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(ST_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(ST_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
