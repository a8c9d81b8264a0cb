# Turns one UTF-8 script source into the engine's form: CR LF line ends and Shift-JIS (CP932),
# converted by the engine's own table through `qvtool sjis`.
# cmake -DQVTOOL=qvtool -DIN=source.vns.txt -DOUT=name.vns -P ShiftJisScript.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
# The engine never reads a file's last byte, so a script must end with an empty line.
string(REGEX REPLACE "\n+$" "" text "${text}")
string(APPEND text "\n\n")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND "${QVTOOL}" sjis to-sjis "${OUT}.utf8" "${OUT}"
                RESULT_VARIABLE result ERROR_VARIABLE error)
file(REMOVE "${OUT}.utf8")
if(NOT result EQUAL 0)
  # The lines are the source's, so the messages can name it.
  string(REPLACE "${OUT}.utf8" "${IN}" error "${error}")
  string(STRIP "${error}" error)
  message(FATAL_ERROR "${error}")
endif()
