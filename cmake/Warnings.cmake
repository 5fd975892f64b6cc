# Warning flags shared by every target of the project.
add_library(chainlight_warnings INTERFACE)
target_compile_options(chainlight_warnings INTERFACE -Wall -Wextra -Wpedantic)
