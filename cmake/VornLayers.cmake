# Each library's headers are reached through an include root of its own in the build tree,
# holding links to the folders and files it publishes and nothing else. A target sees the
# headers of exactly the libraries it links, so a model that reaches for a host backend fails
# to compile.
function(vorn_publish target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FOLDERS;FILES")
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    # Links left by an earlier configure would publish what the library no longer holds.
    file(REMOVE_RECURSE ${root})
    foreach(path IN LISTS ARG_FOLDERS ARG_FILES)
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
