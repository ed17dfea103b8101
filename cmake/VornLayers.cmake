# Each library publishes exactly one folder of the tree, the one that holds it: its include root
# in the build tree holds a link to that folder and nothing else. A target sees the headers of
# exactly the libraries it links, so a model that reaches for a host backend fails to compile.

# Roots left by an earlier configure would publish what no library holds any more.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include)

function(vorn_publish target folder)
    if(ARGN)
        message(FATAL_ERROR "vorn_publish(${target}): a library publishes one folder, not ${ARGN}")
    endif()
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
        message(FATAL_ERROR "vorn_publish(${target}): no folder ${folder}")
    endif()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
