# Run by the build every time (app/CMakeLists.txt), not at configure time: the
# product version carries the checkout's commit, and a commit made after the
# last configure must still reach the program. The header is rewritten only
# when its text changes, so an unchanged commit recompiles nothing.
#
# In: VERSION (MAJOR.MINOR.PATCH, checked at configure time), SOURCE_DIR,
# GIT (the git program, or empty), OUTPUT (the header to write).

string(REPLACE "." ";" numbers "${VERSION}")
list(GET numbers 0 major)
list(GET numbers 1 minor)
list(GET numbers 2 patch)

# The plain version for a tree that is not a checkout (a source archive). The
# top folder's own .git only: a tree unpacked inside some other repository
# must not take that repository's commit.
set(product_version "${VERSION}")
if(EXISTS "${SOURCE_DIR}/.git")
  if(NOT GIT)
    message(FATAL_ERROR "${SOURCE_DIR} is a git checkout, but no git program was found to "
                        "read its commit for the product version")
  endif()
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --verify HEAD
                  OUTPUT_VARIABLE commit ERROR_VARIABLE error RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "git cannot name the commit of ${SOURCE_DIR} for the product version: "
                        "${error}")
  endif()
  # A fixed seven characters of the full hash, not git's --short: that one
  # grows with the repository's size and the user's core.abbrev, and the same
  # commit would then give different programs on different machines.
  string(SUBSTRING "${commit}" 0 7 commit)
  # Semantic versioning's build metadata: one token, no spaces, the same
  # version built from this commit.
  string(APPEND product_version "+${commit}")
endif()

file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT [[
// Written by cmake/WriteVersionHeader.cmake from VERSION and the checkout's commit.
#define RADIO_VERSION_MAJOR @major@
#define RADIO_VERSION_MINOR @minor@
#define RADIO_VERSION_PATCH @patch@
#define RADIO_FILE_VERSION "@VERSION@"
#define RADIO_PRODUCT_VERSION "@product_version@"
]])
