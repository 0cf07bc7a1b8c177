# Bullet built from Debian's source package instead of linking Debian's binaries. Debian builds
# its arm64 libraries with GCC's default floating-point contraction, which fuses a*b+c into one
# rounding wherever the CPU has the instruction (arm64 always has it), so arrows and collisions
# come out a bit different from the x86-64 build and recorded battles stop replaying there.
# Built here with the game's own -ffp-contract=off, the arm64 results match x86-64's.
# Only the parts the game links: linear math, collision and dynamics (float, as Debian's).
#
# stonefront_own_bullet(<source folder> <target name>) defines a static library <target name>
# that carries Bullet's include folder.
function(stonefront_own_bullet source target)
  set(src ${source}/src)
  if(NOT EXISTS ${src}/btBulletDynamicsCommon.h)
    message(FATAL_ERROR "No Bullet source in ${source} (expected src/btBulletDynamicsCommon.h)")
  endif()
  file(GLOB_RECURSE sources
    ${src}/LinearMath/*.cpp ${src}/BulletCollision/*.cpp ${src}/BulletDynamics/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} SYSTEM PUBLIC ${src})
  # Another project's code: our warnings are not its to answer, and the contraction rule is
  # the whole point of building it here.
  target_compile_options(${target} PRIVATE -w -ffp-contract=off)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PUBLIC Threads::Threads)
endfunction()
