# Fails the build when the link's map (MAP) names a member of the threads
# library: app/runtime_threads.cpp stands in for the few of its functions the
# C++ runtime calls, and a function it lacks would bring the library's own
# versions of the others alongside; the whole-program link takes both
# without a word, and two kinds of lock on one word break at run time.
file(STRINGS "${MAP}" members REGEX "lib(win)?pthread[^ ]*\\.a\\(")
if(members)
  list(GET members 0 first)
  message(FATAL_ERROR "The threads library was linked in (${first}): app/runtime_threads.cpp needs the function it was linked in for")
endif()
