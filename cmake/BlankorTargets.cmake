# Shared build settings and helpers for the subsystem libraries and their tests.

function(blankor_apply_warnings_and_sanitizers)
  add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
  # A function meant to override that has drifted from the base's signature
  # overrides nothing and is silently never called: every override says so.
  add_compile_options(-Werror=suggest-override)
  if(BLANKOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The sanitizers' records hold millions of pointers, each a relocation at
    # start; packed, their table is a fraction of its size and quicker to apply.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" BLANKOR_LINKER_PACKS_RELOCATIONS)
    if(BLANKOR_LINKER_PACKS_RELOCATIONS)
      add_link_options("LINKER:-z,pack-relative-relocs")
    endif()
    # Debug sections of every test program and fuzz target, compressed: the
    # build tree then fits on a small disk. Stack traces read them as they are.
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-gz=zlib BLANKOR_COMPILER_COMPRESSES_DEBUG)
    check_linker_flag(CXX "LINKER:--compress-debug-sections=zlib" BLANKOR_LINKER_COMPRESSES_DEBUG)
    if(BLANKOR_COMPILER_COMPRESSES_DEBUG AND BLANKOR_LINKER_COMPRESSES_DEBUG)
      add_compile_options(-gz=zlib)
      add_link_options("LINKER:--compress-debug-sections=zlib")
    endif()
  endif()
endfunction()

# blankor_add_library(<target> SOURCES ... [LINKS ...])
# A subsystem library: its folder is the include root as <subsystem/...>.
function(blankor_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                              ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
endfunction()

# blankor_archive_reader_beside(<target>)
# Module archives are read by the archive reader found beside the program or
# shared library that holds the code; a program of this folder that links the
# catalogue itself gets a copy beside it.
function(blankor_archive_reader_beside target)
  set(reader ${CMAKE_CURRENT_BINARY_DIR}/blankor-archive-reader)
  string(MAKE_C_IDENTIFIER "${CMAKE_CURRENT_BINARY_DIR}" folder)
  set(copy archive_reader_in${folder})
  if(NOT TARGET ${copy})
    add_custom_command(OUTPUT ${reader}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:blankor_archive_reader> ${reader}
      DEPENDS blankor_archive_reader)
    add_custom_target(${copy} DEPENDS ${reader})
  endif()
  add_dependencies(${target} ${copy})
endfunction()

# blankor_add_test(<target> SOURCES ... LINKS ...)
# One GoogleTest program per subsystem, registered with CTest case by case.
# A test program that needs most of the program links the program body as
# the tests see it, libBlankor32ProTestBody.so (blankor_test_body), and never
# a static library of it
# beside, which would be a second copy of the same code and data; the others
# link their own few static libraries, which start faster than the whole body
# (every test case is a process of its own).
function(blankor_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(blankor_test_body IN_LIST ARG_LINKS)
    set(application blankor_test_body)
  else()
    set(application blankor_core_ui)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} blankor_test_main ${application})
  if(NOT application STREQUAL blankor_test_body)
    blankor_archive_reader_beside(${target})
  endif()
  # A case is named by its index or its own name, never by its value's
  # bytes, which hold addresses that change from build to build.
  gtest_discover_tests(${target}
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# blankor_version_record(<target> FILE_VERSION a.b.c.d [PRODUCT_VERSION ...]
#                        [DESCRIPTION text] [INTERNAL_NAME name]
#                        [PRODUCT_NAME name, Blankor32Pro by default])
# The version record the target carries in its ".blankor_version" section,
# read by the core's version information.
function(blankor_version_record target)
  cmake_parse_arguments(ARG "" "FILE_VERSION;PRODUCT_VERSION;DESCRIPTION;INTERNAL_NAME;PRODUCT_NAME"
                        "" ${ARGN})
  if(NOT ARG_PRODUCT_VERSION)
    set(ARG_PRODUCT_VERSION ${ARG_FILE_VERSION})
  endif()
  if(NOT ARG_PRODUCT_NAME)
    set(ARG_PRODUCT_NAME Blankor32Pro)
  endif()
  if(NOT ARG_INTERNAL_NAME)
    set(ARG_INTERNAL_NAME ${target})
  endif()
  set(record "FixedFileVersion=${ARG_FILE_VERSION}\\n")
  string(APPEND record "FixedProductVersion=${ARG_PRODUCT_VERSION}\\n")
  string(APPEND record "Translation=041504E2\\n")
  string(APPEND record "CompanyName=Mervant\\n")
  string(APPEND record "FileDescription=${ARG_DESCRIPTION}\\n")
  string(APPEND record "FileVersion=${ARG_FILE_VERSION}\\n")
  string(APPEND record "InternalName=${ARG_INTERNAL_NAME}\\n")
  string(APPEND record "ProductName=${ARG_PRODUCT_NAME}\\n")
  string(APPEND record "ProductVersion=${ARG_PRODUCT_VERSION}\\n")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
"// Made by blankor_version_record: the version record of ${target}.
[[gnu::used, gnu::section(\".blankor_version\")]] static const char kVersionRecord[] =
    \"${record}\";
")
  target_sources(${target} PRIVATE ${source})
endfunction()

# A form module library of the protocol, with the ".KXF" ending, signed with
# the test key as the maker signs the modules of the server.
# Unique symbols (of inline and template statics, the standard library's
# among them) would keep a library loaded for good after its first load, so
# the modules are built without them and really go when they are unloaded.
set(BLANKOR_TEST_SIGNING_SEED ${PROJECT_SOURCE_DIR}/tests/fixtures/modules/test_signing_seed.hex
    CACHE INTERNAL "The seed of the test key that signs the sample modules")

function(blankor_module_library target source)
  add_library(${target} MODULE ${source})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".KXF"
                                             CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(${target} sign_module)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sign_module ${BLANKOR_TEST_SIGNING_SEED} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
