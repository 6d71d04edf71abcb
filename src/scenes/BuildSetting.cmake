# A build setting (a cache variable a release build sets) made into the text of a C++ string
# literal: a backslash or a double quote is escaped, so the value reaches the game as it was
# given and can never end the literal early. A value a literal cannot carry as plain text (a
# control character: a line break, a tab, an escape) is refused at configure time, naming the
# setting.
#   gloop_build_setting_literal(NAME)  ->  NAME_LITERAL
function(gloop_build_setting_literal name)
  set(value "${${name}}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} control)
    string(FIND "${value}" "${control}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name} cannot carry a control character (code ${code} at position ${at}): "
                          "give it as plain text on one line")
    endif()
  endforeach()
  string(ASCII 127 delete)
  string(FIND "${value}" "${delete}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} cannot carry a control character (code 127 at position ${at}): "
                        "give it as plain text on one line")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${name}_LITERAL "${value}" PARENT_SCOPE)
endfunction()
