// Trigonometry that gives the same bits on every CPU and C library. The C library's atan2f,
// asinf and tanf differ in their last bits between x86-64 and arm64 (and glibc on x86-64
// picks FMA variants of others at run time on some CPUs), and a battle that turns its units
// with them drifts apart on a phone from the recording made on a PC. These are computed in
// double with additions, multiplications, divisions and square roots only, which IEEE 754
// rounds the same everywhere (the build turns off fused multiply-adds), then rounded to float.
// Use them wherever a result feeds the battle's state; drawing may use the C library's.
#pragma once

#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::stable {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Atan(float x);
float Atan2(float y, float x);   // the C library's quadrants, signed zeros and infinities
// angles[i] = Atan2(y[i], x[i]) for `count` pairs, the same bits, faster than one at a time.
void Atan2(const float* y, const float* x, float* angles, std::size_t count);
float Asin(float x);             // NaN outside -1 .. 1
float Acos(float x);

// glm::angleAxis with the functions above: a rotation of `radians` about the unit `axis`.
glm::quat AngleAxis(float radians, const glm::vec3& axis);

}  // namespace engine::stable
