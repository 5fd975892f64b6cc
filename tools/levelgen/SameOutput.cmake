# `levelgen check` on one thread and on several must print the same report, word for word: only
# the time on its closing line may differ, and the exit status must agree.
#   cmake -DLEVELGEN=path/to/levelgen -DTHREADS=N -P SameOutput.cmake
foreach(threads 1 ${THREADS})
  execute_process(COMMAND ${LEVELGEN} check --threads ${threads}
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(REGEX REPLACE ", [0-9.]+ s\n$" "\n" out "${out}")
  set(out_${threads} "${out}")
  set(status_${threads} "${status}")
endforeach()
if(NOT out_1 STREQUAL out_${THREADS} OR NOT status_1 STREQUAL status_${THREADS})
  message(FATAL_ERROR "levelgen check differs between 1 and ${THREADS} threads:\n"
                      "--- 1 thread (exit ${status_1}):\n${out_1}\n"
                      "--- ${THREADS} threads (exit ${status_${THREADS}}):\n${out_${THREADS}}")
endif()
string(LENGTH "${out_1}" length)
if(length LESS 200)
  message(FATAL_ERROR "levelgen check printed too little to compare:\n${out_1}")
endif()
