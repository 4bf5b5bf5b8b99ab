# Link settings that shrink what the executables keep resident, without changing what they do.
include(CheckLinkerFlag)

# Each function and object in its own section, so the linker drops what nothing calls or reads.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections)

# Relative relocations packed into a bitmap the loader walks (glibc 2.36 and later): the table the
# loader reads at start is a fifth of its size.
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" LUMARO_LINKER_PACKS_RELOCATIONS)
if(LUMARO_LINKER_PACKS_RELOCATIONS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()
