#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector4.h"

namespace engine {

// 4x4 matrix, element (row, column); column vectors (M * v).
struct Matrix4x4 {
  float m[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

  float& operator()(int r, int c) { return m[r][c]; }
  float operator()(int r, int c) const { return m[r][c]; }

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Perspective projection with the view looking down -z after the view matrix (as for cameras).
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object placed at from and looking at to.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;

  Vector4 GetColumn(int c) const { return {m[0][c], m[1][c], m[2][c], m[3][c]}; }
  Vector4 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }
  void SetColumn(int c, Vector4 v) { m[0][c] = v.x; m[1][c] = v.y; m[2][c] = v.z; m[3][c] = v.w; }
  void SetRow(int r, Vector4 v) { m[r][0] = v.x; m[r][1] = v.y; m[r][2] = v.z; m[r][3] = v.w; }
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  Vector3 MultiplyPoint(Vector3 p) const;     // with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4& o) const;
};

}  // namespace engine
