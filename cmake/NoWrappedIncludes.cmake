# cmake -DDIR=<folder> -P NoWrappedIncludes.cmake: fails when a source in the folder includes a
# header of a library the engine wraps (SDL, GL, Bullet, Recast/Detour, SQLite, Dear ImGui).
file(GLOB_RECURSE srcs ${DIR}/*.h ${DIR}/*.cpp)
set(found "")
foreach(src ${srcs})
  file(STRINGS ${src} lines REGEX
       "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|GL|EGL|KHR|bt|Bullet|LinearMath|bullet/|Recast|Detour|recastnavigation/|sqlite3|imgui)")
  foreach(line ${lines})
    string(APPEND found "  ${src}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Headers of wrapped libraries in ${DIR}:\n${found}")
endif()
