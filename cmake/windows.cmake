# Settings for the Windows program: a GUI-subsystem executable with the C and
# C++ runtimes linked in, importing only the system's own DLLs.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

# No function of the system throws a C++ exception into the program: every
# window procedure, hook, timer procedure, listing callback and thread start
# of ours is noexcept and keeps its exceptions. Saying so of the system's
# imports, as Microsoft's compiler assumes of C functions, spares a cleanup
# path at each call (3.5 KiB of the program).
add_compile_definitions("DECLSPEC_IMPORT=__declspec(dllimport) __attribute__((nothrow))")

# No build time in the PE header, so that two builds of one commit give the
# same bytes.
function(opalune_windows_program target)
  if(MINGW)
    # Windows 7 (6.1) is the oldest system it runs on, and the header says so.
    set_target_properties(${target} PROPERTIES OPALUNE_WHOLE_PROGRAM ON)
    target_link_options(${target} PRIVATE -static -mwindows -s -Wl,--gc-sections -Wl,--no-insert-timestamp
      -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,1
      -Wl,--major-os-version,6 -Wl,--minor-os-version,1)
  endif()
endfunction()

# Every object carries both its code and its intermediate form: the programs
# link the intermediate form as one whole, the tests link the code as it is.
# Nothing asks a type its name at run time (no dynamic_cast, no typeid), so
# classes carry no type information beyond what exceptions need.
#
# At -Os GCC gives each constructor and destructor one body that its variants
# call, but as a copy of its own in every file that uses it, and the
# whole-program link keeps every copy: std::string's alone came to a dozen
# each. Without it the variants are shared as any inline function is (9.5 KiB).
if(MINGW)
  add_compile_options(-ffunction-sections -fdata-sections -flto -ffat-lto-objects
    $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti> $<$<COMPILE_LANGUAGE:CXX>:-fno-declone-ctor-dtor>)
  # A program is optimised as a whole at its link, in one partition (GCC 12
  # for mingw-w64 fails with an internal error when it is split); tests and
  # helpers link the plain code, quickly.
  add_link_options("$<IF:$<BOOL:$<TARGET_PROPERTY:OPALUNE_WHOLE_PROGRAM>>,-flto=auto;-flto-partition=none,-fno-lto>")
endif()

# windres reads the manifest of the tests and helpers itself.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/common/utf8_text.rc PROPERTIES OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/common/utf8.manifest)
