# Fails when a source of a logic library includes a header of a window
# module (Widgets, Gui, PrintSupport), however it is spelt: <QWidget>,
# <QtWidgets/QWidget>, "qwidget.h". The logic libraries link Qt Core only,
# but Qt's top include folder is on their path, so such an include can
# compile and quietly pull the windows into the logic.
#
#   cmake -DFILES=<a;b;...> -DMODULE_DIRS=<.../QtWidgets;.../QtGui;...> -P check_logic_fence.cmake

set(forbidden_names)
set(forbidden_prefixes)
foreach(dir IN LISTS MODULE_DIRS)
  get_filename_component(module "${dir}" NAME)
  list(APPEND forbidden_prefixes "${module}/")
  file(GLOB headers RELATIVE "${dir}" "${dir}/*")
  list(APPEND forbidden_names ${headers})
endforeach()
if(NOT forbidden_names)
  message(FATAL_ERROR "No window-module headers found in: ${MODULE_DIRS}")
endif()

set(breaches)
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(breach FALSE)
    foreach(prefix IN LISTS forbidden_prefixes)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        set(breach TRUE)
      endif()
    endforeach()
    list(FIND forbidden_names "${header}" found)
    if(NOT found EQUAL -1)
      set(breach TRUE)
    endif()
    if(breach)
      list(APPEND breaches "${file}: ${header}")
    endif()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "Logic sources include window headers:\n  ${text}")
endif()
list(LENGTH FILES count)
message(STATUS "${count} logic sources include no window header")
