# The content tables compiled into the game: stonefront_content_tables(<out-var>) sets the
# variable to the generated source, which is rebuilt whenever a table in
# game/content/data/ changes. Shared by the main build and the fuzz build.
function(stonefront_content_tables out_var)
  set(data_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../game/content/data)
  file(GLOB tables CONFIGURE_DEPENDS ${data_dir}/*.json)
  list(SORT tables)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/content_tables_data.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${generated} "-DTABLES=${tables}"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_tables.cmake
    DEPENDS ${tables} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_tables.cmake
    COMMENT "Compiling the content tables into the game"
    VERBATIM)
  set(${out_var} ${generated} PARENT_SCOPE)
endfunction()
