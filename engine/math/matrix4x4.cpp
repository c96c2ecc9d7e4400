/*
 * Builds, combines, inverts and applies 4x4 transforms. Elements are m[row][column] and vectors
 * are columns multiplied on the right, so translation sits in the fourth column and a product
 * applies its right operand first. The builders feed the multiply methods, which differ in how
 * they treat translation and the bottom row. Determinant and inverse share one set of 2x2 minors.
 */
#include "engine/math/matrix4x4.h"

namespace engine {

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = identity();
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// Expects a unit quaternion; another length would mix scale and skew into the result. A 90 degree
// turn about z has z = w = 0.7071, so zz = wz = 1 and the first column becomes (0, 1, 0): x turns
// into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.m[0][0] = 1 - (yy + zz); r.m[0][1] = xy - wz;       r.m[0][2] = xz + wy;
  r.m[1][0] = xy + wz;       r.m[1][1] = 1 - (xx + zz); r.m[1][2] = yz - wx;
  r.m[2][0] = xz - wy;       r.m[2][1] = yz + wx;       r.m[2][2] = 1 - (xx + yy);
  r.m[3][3] = 1;
  return r;
}

// Only the diagonal is written, so this relies on a new matrix starting as zeros.
Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  r.m[3][3] = 1;
  return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two products: scaling on the right
// multiplies whole columns, so a point is scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] *= s.x;
    r.m[i][1] *= s.y;
    r.m[i][2] *= s.z;
  }
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// The camera looks along -z and depth maps to -1..1 after the division by w. With zNear 1 and zFar
// 3, m[2][2] = -2 and m[2][3] = -3: z = -1 gives -1 / 1 = -1, z = -3 gives 3 / 3 = 1. The planes
// must differ and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  r.m[2][2] = (zFar + zNear) / (zNear - zFar);
  r.m[2][3] = 2.0f * zFar * zNear / (zNear - zFar);
  // Copies -z into w, which makes the later division shrink distant points.
  r.m[3][2] = -1.0f;
  return r;
}

// Maps the box linearly to -1..1, with w staying 1. For l = 0 and rt = 10, x = 0 gives -1 and x =
// 10 gives 1. Opposite sides must not coincide, as their differences are divisors.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r = identity();
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = -2.0f / (f - n);
  r.m[0][3] = -(rt + l) / (rt - l);
  r.m[1][3] = -(t + b) / (t - b);
  r.m[2][3] = -(f + n) / (f - n);
  return r;
}

// Yields the placement of an object at from, not a view matrix; a view needs the inverse.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

namespace {
// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), from which both the
// determinant and the inverse are built.
struct Minors {
  float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
  // Pairs each top minor with the bottom minor of the two remaining columns, so the indices add up
  // to 5. Scale(2, 3, 4) has s0 = 6 and c5 = 4, the other products vanish, and the result is 24.
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

// Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23 in both sets; Determinant and
// inverse depend on this order.
Minors MinorsOf(const float (*a)[4]) {
  Minors k;
  k.s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  k.s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  k.s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  k.s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  k.s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  k.s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  k.c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  k.c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  k.c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  k.c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  k.c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  k.c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  return k;
}
}  // namespace

float Matrix4x4::determinant() const { return MinorsOf(m).Determinant(); }

Matrix4x4 Matrix4x4::inverse() const {
  const float(*a)[4] = m;
  const Minors k = MinorsOf(a);
  // The names bind by position, so they must follow the declaration order in Minors.
  const auto& [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = k;
  float det = k.Determinant();
  // Only an exact zero counts as singular and returns the zero matrix; a tiny determinant still
  // goes through and gives very large elements.
  if (det == 0.0f) return zero();
  float id = 1.0f / det;
  Matrix4x4 r;
  // Cofactors, transposed and divided by the determinant. The first two result columns use the c
  // minors, the last two the s minors. For Scale(2, 3, 4), this element is 3 * 4 / 24 = 0.5.
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * id;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * id;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * id;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * id;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * id;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * id;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * id;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * id;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * id;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * id;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * id;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * id;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * id;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * id;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * id;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * id;
  return r;
}

bool Matrix4x4::isIdentity() const { return *this == identity(); }

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  Vector3 xa(m[0][0], m[1][0], m[2][0]), ya(m[0][1], m[1][1], m[2][1]), za(m[0][2], m[1][2], m[2][2]);
  // Removes scale before reading the axes; a column of length zero stays as it is to avoid
  // dividing by zero.
  if (s.x != 0) xa /= s.x;
  if (s.y != 0) ya /= s.y;
  if (s.z != 0) za /= s.z;
  return Quaternion::LookRotation(za, ya);
}

// Column lengths are never negative, so mirroring is lost: a scale of -2 reads as 2.
Vector3 Matrix4x4::lossyScale() const {
  return {Vector3(m[0][0], m[1][0], m[2][0]).magnitude(), Vector3(m[0][1], m[1][1], m[2][1]).magnitude(),
          Vector3(m[0][2], m[1][2], m[2][2]).magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // The division is what makes projections work; at w = 0 the coordinates are returned undivided.
  if (r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// Ignores the bottom row, so it matches MultiplyPoint only for matrices whose last row is 0, 0, 0,
// 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the fourth column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

// The tolerance is absolute per element, so matrices with very small entries can compare equal;
// isIdentity inherits it.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(m[i][j] - o.m[i][j]) > 1e-5f) return false;
  return true;
}

}  // namespace engine
