# Links with LLVM's lld when the compiler can use it: the test executables carry Qt WebEngine
# and Widgets and full debug information, and lld links them in a fraction of GNU ld's
# processor time. Without lld (or with -DZORVANE_LLD=OFF) the compiler's default linker is used.
option(ZORVANE_LLD "Link with lld when it is installed" ON)
if(ZORVANE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZORVANE_LLD_WORKS)
  if(ZORVANE_LLD_WORKS)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
