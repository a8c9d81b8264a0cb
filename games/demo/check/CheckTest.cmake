# Test of demo_check on a small game folder: each kind of missing file, a message too long for the
# window and texts too long for a save are reported by their line; a folder that has everything
# passes.
# cmake -DCHECK=demo_check -DQVTOOL=qvtool -DWORK=dir -P CheckTest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
foreach(folder Script System Graphic Bgm Wave)
  file(MAKE_DIRECTORY "${WORK}/stage/${folder}")
endforeach()
foreach(file System/logo.qvg System/win.qvg System/c01.qvg System/sen.qvg System/count.qvg
             System/sysm.qvg System/save01.qvg System/save02.qvg Graphic/tai.qvg Graphic/tb1.qvg
             Graphic/tb2.qvg Graphic/tb3.qvg Graphic/tb4.qvg Wave/logo.ogg Wave/click.ogg
             Bgm/1.ogg Graphic/bg.qvg Wave/v1.ogg Script/set.vns)
  file(WRITE "${WORK}/stage/${file}" "x")
endforeach()
# Rule image headers (only the header is looked at): magic 110, type 0 or 1, 640 x 480.
execute_process(COMMAND printf "n\\000\\000\\000\\200\\002\\000\\000\\340\\001\\000\\000"
                OUTPUT_FILE "${WORK}/stage/Graphic/rule.qvg")
execute_process(COMMAND printf "n\\001\\000\\000\\200\\002\\000\\000\\340\\001\\000\\000"
                OUTPUT_FILE "${WORK}/stage/Graphic/alpha.qvg")

function(run_check source expected_status expected_output)
  file(WRITE "${WORK}/src/0000.vns.txt" "${source}\n\n")
  string(REPLACE "\n" "\r\n" crlf "${source}\n\n")
  file(WRITE "${WORK}/crlf.txt" "${crlf}")
  execute_process(COMMAND "${QVTOOL}" sjis to-sjis "${WORK}/crlf.txt" "${WORK}/stage/Script/0000.vns"
                  RESULT_VARIABLE converted)
  execute_process(COMMAND "${CHECK}" "${WORK}/stage" "${WORK}/src" RESULT_VARIABLE status
                  ERROR_VARIABLE output)
  string(REPLACE "${WORK}/src/" "" output "${output}")
  string(STRIP "${output}" output)
  if(NOT converted EQUAL 0 OR NOT status EQUAL expected_status OR
     NOT output STREQUAL expected_output)
    message(SEND_ERROR "for:\n${source}\nexpected ${expected_status}:\n${expected_output}\n"
                       "got ${status}:\n${output}")
  endif()
endfunction()

run_check("[背景装填](bg.qvg)\n[規則切替](rule.qvg,500,1)\n[台詞表示](名前,v1.ogg)\n本文>#\n[/]" 0 "")
run_check("// 一行目\n[妖精装填](1,nobody.qvg)\n[妖精交換](1,bg.qvg)" 1
          "0000.vns.txt:2: Graphic/nobody.qvg is missing")
run_check("[規則色転](alpha.qvg,0,0,0,500)\n[規則切替](none.qvg,500)" 1
          "0000.vns.txt:1: Graphic/alpha.qvg is not a 640x480 rule image without alpha\n0000.vns.txt:2: Graphic/none.qvg is missing")
run_check("[画面切替](500,2)\n[楽曲切替](1000,3)\n[楽曲演奏](1)\n[画面色転](0,0,0,500,0)" 1
          "0000.vns.txt:1: Bgm/2.ogg is missing\n0000.vns.txt:2: Bgm/3.ogg is missing")
run_check("[音波再生](rain.ogg,1)\n[台詞表示](名前,v2.ogg)\n本文>#\n[/]\n[脚本交換](12,0)" 1
          "0000.vns.txt:1: Wave/rain.ogg is missing\n0000.vns.txt:2: Wave/v2.ogg is missing\n0000.vns.txt:5: Script/0012.vns is missing")
set(line24 "あいうえおかきくけこさしすせそたちつてとなにぬね")
run_check("[台詞表示](名前)\n${line24}${line24}${line24}>>LL続き>#\n[/]\n[台詞表示]\n${line24}${line24}${line24}${line24}>#\n[/]" 1
          "0000.vns.txt:1: the message does not fit the window; not shown: LL続き>#")
run_check("[変数代入](名,${line24})\n[台詞表示]\nT:00T:00T:00T:00>#\n[/]\n[台詞表示]\nT:00T:00T:00T:00T:00>#\n[/]" 1
          "0000.vns.txt:5: the message does not fit the window: an inserted text runs past its end")
run_check("[選択分岐]\n[文章](あいうえおかきくけこさしすせそたちつてと,1)\n[隠蔽](名,あいうえおかきくけこさしすせそたちつてとな,1)\n[/]" 1
          "0000.vns.txt:3: a save keeps only 20 full-width characters of this choice item\n0000.vns.txt:3: the choice item is wider than its frame")
run_check("[場面番号](1,あいうえおかきくけこさしすせそたちつてとなに)\n[場面番号](2,${line24})" 1
          "0000.vns.txt:2: a save keeps only 23 full-width characters of this caption")
file(REMOVE "${WORK}/stage/System/c01.qvg")
run_check("[画面更新]" 1 "the engine: System/c01.qvg is missing")
