/*
 * Builds, converts and blends rotations, and holds the Vector3 functions that turn or ease
 * vectors. AngleAxis, LookRotation and FromToRotation normalize their vectors and return identity
 * when one has no direction. Slerp clamps t and hands over to SlerpUnclamped, which passes nearly
 * equal rotations on to LerpUnclamped. Vector3's Slerp and RotateTowards split vectors into
 * direction and length and turn the direction through AngleAxis. Nothing is kept between calls;
 * SmoothDamp's velocity lives with the caller.
 */
#include "engine/math/quaternion.h"

namespace engine {

// The rightmost factor acts on a vector first, which gives the z, x, y order. Each factor holds
// half its angle: 90 degrees about x is (0.707, 0, 0, 0.707).
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
        hz = zDeg * Mathf::Deg2Rad * 0.5f;
  Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
  Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
  Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
  return qy * qx * qz;
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this keeps the result
  // below 360.
  if (r >= 360.0f) r -= 360.0f;
  return r == 0.0f ? 0.0f : r;  // no -0
}

Vector3 Quaternion::eulerAngles() const {
  // The matrix formulas below hold only for unit length.
  Quaternion q = Normalize(*this);
  // Rotation matrix entries needed for the z-x-y decomposition.
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  float sx = -m12;
  float ex, ey, ez;
  // Within about 0.1 degree of straight up or down, y and z turn about the same axis: fold z into y.
  if (sx >= 0.999999f) {
    ex = 90.0f;
    ey = std::atan2(-m20, m00) * Mathf::Rad2Deg;
    ez = 0;
  } else if (sx <= -0.999999f) {
    ex = -90.0f;
    ey = std::atan2(-m20, m00) * Mathf::Rad2Deg;
    ez = 0;
  } else {
    // cos(x) is positive here and cancels inside both atan2 calls. As x stays between -90 and 90,
    // a different triple may come back: Euler(120, 0, 0) reads as (60, 180, 180).
    ex = std::asin(sx) * Mathf::Rad2Deg;
    ey = std::atan2(m02, m22) * Mathf::Rad2Deg;
    ez = std::atan2(m10, m11) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // Also catches axes no longer than 1e-5, which normalized() turns into zero.
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = angleDeg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // With w >= 0 the angle stays within 180, so 270 about +y comes back as 90 about -y.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  if (s < 1e-6f) {
    // With almost no turn the axis is undefined, so a fixed unit vector stands in.
    axis = Vector3::right();
  } else {
    axis = {q.x / s, q.y / s, q.z / s};
  }
}

// Expects perpendicular unit axes. In each branch s is four times the component taken from the
// diagonal; the branch choice keeps it away from zero, since the other components are divided by
// it. A half turn about y has diagonal (-1, 1, -1), so s is 4 and y is 1.
static Quaternion FromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
  // Columns are the rotated axes.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // up is zero or parallel to forward and cannot fix the roll, so the shortest turn is used.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r.Normalize();
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // For opposite directions the cross product vanishes and s below nears 0, so make a half turn
  // about an axis perpendicular to a.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // s is twice the cosine of the half angle. From right to up, d is 0 and s is 1.414, so z and w
  // both become 0.707.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

// Dividing by the squared length makes this the inverse for non-unit input too.
Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n == 0.0f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < Mathf::Epsilon) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Differences under about 0.16 degree return exactly 0, which RotateTowards tests before dividing.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // b and -b are the same rotation; the sign with the non-negative dot gives the shorter way
  // round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) would be a divisor close to 0 here.
  if (d > 0.9995f) return LerpUnclamped(a, b, t);
  float th = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot: 30 of 90 degrees gives t = 1/3. A negative delta turns away
  // from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Applies the equivalent rotation matrix. The quaternion must have unit length, as it is not
// normalized here.
Vector3 Quaternion::operator*(Vector3 v) const {
  float x2 = x * 2, y2 = y * 2, z2 = z * 2;
  float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
  float wx = w * x2, wy = w * y2, wz = w * z2;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float ma = a.magnitude(), mb = b.magnitude();
  // A vector this short has no usable direction, so blend in a straight line.
  if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  float th = std::acos(d);
  Vector3 dir;
  if (th < 1e-5f) {
    dir = na;
  } else {
    Vector3 axis = Cross(na, nb);
    // Opposite vectors leave the axis open, so borrow one perpendicular to na; right() serves when
    // na is vertical.
    if (axis.sqrMagnitude() < 1e-12f) {
      axis = Cross(na, Vector3::up());
      if (axis.sqrMagnitude() < 1e-12f) axis = Cross(na, Vector3::right());
    }
    dir = Quaternion::AngleAxis(th * t * Mathf::Rad2Deg, axis) * na;
  }
  return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float mc = current.magnitude(), mt = target.magnitude();
  // Without a direction to turn, only the straight-line step applies.
  if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 nc = current / mc, nt = target / mt;
  float th = std::acos(Mathf::Clamp(Dot(nc, nt), -1.0f, 1.0f));
  Vector3 dir = nt;
  // Within one step of the target the exact target direction is used, so it cannot overshoot.
  if (th > maxRadiansDelta) {
    Vector3 axis = Cross(nc, nt);
    if (axis.sqrMagnitude() < 1e-12f) axis = Cross(nc, Vector3::up());
    dir = Quaternion::AngleAxis(maxRadiansDelta * Mathf::Rad2Deg, axis) * nc;
  }
  return dir * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  // The floor keeps omega finite for a zero or negative smoothTime.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x): for smoothTime 0.2 and deltaTime 0.02, x is 0.2 and k is about 0.819.
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTarget = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // Shift the goal to match the capped distance; originalTarget keeps the real one for the
  // overshoot test.
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * k;
  Vector3 result = target + (change + temp) * k;
  // A positive dot means the step went past the target, so land on it with zero velocity.
  if (Dot(originalTarget - current, result - originalTarget) > 0.0f) {
    result = originalTarget;
    velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : Vector3::zero();
  }
  return result;
}

}  // namespace engine
