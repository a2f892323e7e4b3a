# snapkeep_export_headers(target folder): the target's users include its headers as "folder/x.h"
# and see no other folder of src/. Each library gets an include root of its own in the build tree
# that holds only a link to its folder, so an include from a library that is not linked does not
# compile: a folder reaches only the layers below it that it links.
function(snapkeep_export_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
