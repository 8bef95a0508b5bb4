# The shell's images and desktop files, compiled into the program as resources under
# ":/shell/": tool bar 128 (and at 2x), the application and document icons in every size, the desktop entry template
# and the shared-mime-info package. Included from app/CMakeLists.txt; zel_add_shell_resources
# adds them to a target.
set(ZEL_SHELL_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZEL_SHELL_RESOURCE_FILES
    toolbar.xpm toolbar@2x.png
    zeledit-16.png zeledit-32.png zeledit-48.png zeledit-64.png zeledit-128.png zeledit-256.png
    zeledit-doc-16.png zeledit-doc-32.png zeledit-doc-48.png zeledit-doc-64.png
    zeledit-doc-128.png zeledit-doc-256.png
    zeledit.svg zeledit-doc.svg
    zeledit.desktop.in
    zeledit-mime.xml)

function(zel_add_shell_resources target)
    set(files)
    foreach(file ${ZEL_SHELL_RESOURCE_FILES})
        list(APPEND files ${ZEL_SHELL_RESOURCE_DIR}/${file})
    endforeach()
    qt_add_resources(${target} zel_shell_resources
        PREFIX /shell
        BASE ${ZEL_SHELL_RESOURCE_DIR}
        FILES ${files})
endfunction()
