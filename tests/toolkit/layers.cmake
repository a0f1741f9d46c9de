# The toolkit's folders include only downward: the check on the real tree, and the check
# itself on a made-up tree.
add_test(NAME toolkit_layers COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-toolkit-layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME toolkit_layers_check
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers_check.sh ${CMAKE_SOURCE_DIR}/scripts/check-toolkit-layers.sh)
