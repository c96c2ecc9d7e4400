/*
 * Checks the small camera helpers one by one: blend curves, angle conversion, number parsing, ring
 * meshes, debug drawing and logging, the profiler and file operations. The pure calculations run
 * as plain tests with expected values worked out by hand. The debug helpers need a scene and so
 * use the camera fixture, while the ring test resets the world itself, before and after.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "camera/utils/camera_instance.h"
#include "camera/utils/debug.h"
#include "camera/utils/debug_draw.h"
#include "camera/utils/gui_utils.h"
#include "camera/utils/interpolation.h"
#include "camera/utils/io.h"
#include "camera/utils/math.h"
#include "camera/utils/profiler.h"
#include "camera/utils/ring_primitive.h"
#include "engine/render/renderer.h"
#include "tests/camera/camera_fixture.h"

using namespace Game::Character::Utils;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

TEST(InterpolationTest, BlendCurvesHitTheirKnownValuesAndEnds) {
  // The smooth curve 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625, times 10. LerpExpN
  // raises t to the given power: 0.5 squared is 0.25, hence 2.5.
  EXPECT_FLOAT_EQ(Interpolation::LerpS(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 10.0f, 0.5f), 6.25f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS3(0.0f, 10.0f, 0.5f), 3.75f);
  EXPECT_FLOAT_EQ(Interpolation::LerpExpN(0.0f, 10.0f, 0.5f, 2.0f), 2.5f);
  for (float t : {0.0f, 1.0f}) {
    float end = t * 10.0f;
    EXPECT_FLOAT_EQ(Interpolation::Lerp(0.0f, 10.0f, t), end);
    EXPECT_FLOAT_EQ(Interpolation::LerpS(0.0f, 10.0f, t), end);
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 10.0f, t), end);
    EXPECT_FLOAT_EQ(Interpolation::LerpS3(0.0f, 10.0f, t), 10.0f - end);  // reversed
  }
  EXPECT_EQ(Interpolation::LerpS(Vector3(0, 0, 0), Vector3(10, 20, -10), 0.25f), Vector3(1.5625f, 3.125f, -1.5625f));
  EXPECT_EQ(Interpolation::LerpS2(Vector2(0, 0), Vector2(10, 4), 0.5f), Vector2(6.25f, 2.5f));
}

TEST(MathTest, SphericalAnglesOfKnownDirections) {
  // Starting from 1 makes sure that the zeros below were really written.
  float x = 1, z = 1;
  Math::ToSpherical(Vector3(0, 0, 1), x, z);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  Math::ToSpherical(Vector3(1, 0, 0), x, z);
  // The first angle turns about the vertical axis, from +z towards +x. The second is the
  // elevation, so a quarter turn of it points straight up.
  EXPECT_FLOAT_EQ(x, std::numbers::pi_v<float> / 2);
  EXPECT_FLOAT_EQ(z, 0.0f);
  Vector3 dir;
  Math::ToCartesian(0.0f, std::numbers::pi_v<float> / 2, dir);
  EXPECT_EQ(dir, Vector3(0, 1, 0));
  Vector3 any = Vector3(-2, 1.5f, 3).normalized();
  Math::ToSpherical(any, x, z);
  Math::ToCartesian(x, z, dir);
  EXPECT_EQ(dir, any);

  // A vertical vector has no horizontal part to normalise, and the result is zero. For (3, 1, 4)
  // the height is dropped and the rest divided by its length of 5.
  EXPECT_EQ(Math::VectorXZ(Vector3(0, 5, 0)), Vector3::zero());
  EXPECT_EQ(Math::VectorXZ(Vector3(3, 1, 4)), Vector3(0.6f, 0, 0.8f));

  // Starts with a roll of 45 degrees. The correction must keep the forward direction and only
  // bring the right axis back to level.
  engine::Quaternion q = engine::Quaternion::Euler(20, 30, 45);
  Vector3 forward = q * Vector3::forward();
  Math::CorrectRotationUp(q);
  EXPECT_EQ(q * Vector3::forward(), forward);
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // no roll left
}

TEST(GUIUtilsTest, AComponentThatDoesNotParseKeepsItAndTheRestOld) {
  float v[3] = {1, 2, 3};
  // Parsing stops at the first bad component and returns how many were taken: 7.5 is stored, while
  // the valid 9 after abc is never reached.
  EXPECT_EQ(GUIUtils::ParseComponents({"7.5", "abc", "9"}, v), 1);
  EXPECT_FLOAT_EQ(v[0], 7.5f);
  EXPECT_FLOAT_EQ(v[1], 2.0f);
  EXPECT_FLOAT_EQ(v[2], 3.0f);
  // Exponents are accepted, but nan is refused although it is a floating-point spelling, so the
  // third value stays 3.
  EXPECT_EQ(GUIUtils::ParseComponents({"-1", "2e1", "nan"}, v), 2);
  EXPECT_FLOAT_EQ(v[1], 20.0f);
  EXPECT_FLOAT_EQ(v[2], 3.0f);
}

TEST(RingPrimitiveTest, SegmentsAreClampedAndEachHasTwoVerticesAndTwoTriangles) {
  engine::World::Reset();
  // Pairs of segments asked for and segments built: the count is kept within 3 and 100.
  for (auto [asked, built] : {std::pair{2, 3}, {500, 100}, {12, 12}}) {
    engine::Mesh mesh;
    RingPrimitive::GenerateGeometry(mesh, 2.0f, 1.0f, 0.5f, asked);
    // Each segment owns one outer and one inner vertex, and the last segment joins back to the
    // first pair. That is why no closing pair is counted and no index may reach 2 * built.
    EXPECT_EQ(mesh.vertexCount(), 2 * built) << asked;
    EXPECT_EQ(mesh.triangles().size(), 6u * built) << asked;
    EXPECT_EQ(mesh.uv().size(), 2u * built) << asked;
    for (int i : mesh.triangles()) EXPECT_LT(i, 2 * built);
  }
  engine::Mesh mesh;
  // The radius of 200 is cut to 100. Outer vertices have even indices and inner ones odd, with the
  // inner radius 0.5 smaller at 99.5.
  RingPrimitive::GenerateGeometry(mesh, 200.0f, 2.0f, 0.5f, 4);
  EXPECT_EQ(mesh.vertices()[2], Vector3(100, 0, 0));  // segment 1 at 90 degrees, radius clamped
  EXPECT_EQ(mesh.vertices()[3], Vector3(99.5f, 0, 0));
  GameObject* ring = RingPrimitive::Create(1, 1, 0.1f, 8, engine::Color::red());
  EXPECT_EQ(ring->name(), "DebugRing");
  EXPECT_EQ(ring->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 16);
  EXPECT_EQ(ring->transform()->localRotation() * Vector3::up(), Vector3(0, -1, 0));  // turned about x
  EXPECT_EQ(ring->transform()->localRotation() * Vector3::right(), Vector3::right());
  engine::World::Reset();
}

class UtilsWorldTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // Created up front so that the static sphere calls have a drawer. Asking for it again in a
    // test returns this same one.
    CameraInstance::CreateInstance<DebugDraw>("DebugDraw");  // the drawer under the camera root
  }
};

TEST_F(UtilsWorldTest, DebugSpheresShowForTheirFramesAndTheFewestLeftIsReused) {
  DebugDraw::Sphere(Vector3(1, 2, 3), 0.5f, engine::Color::red(), 2);
  auto* draw = CameraInstance::CreateInstance<DebugDraw>("DebugDraw");
  ASSERT_NE(draw, nullptr);
  auto shown = [&] {
    int n = 0;
    for (engine::Transform* t : draw->Root()->transform()->children()) n += t->gameObject()->activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 1);
  // A sphere given 2 frames is still visible after the second and gone after the third.
  Frames(2);
  EXPECT_EQ(shown(), 1);
  Frames(1);
  EXPECT_EQ(shown(), 0);

  // Fills the pool with spheres lasting 10, 11, 12 frames and so on. The next one finds no free
  // slot and takes over the one with 10 frames left.
  for (int i = 0; i < DebugDraw::kSpheres; ++i) DebugDraw::Sphere(Vector3(0, 0, 0), 1, engine::Color::white(), 10 + i);
  DebugDraw::Sphere(Vector3(5, 5, 5), 1, engine::Color::white(), 50);
  EXPECT_EQ(shown(), DebugDraw::kSpheres);
  Frames(11);  // the 10-frame sphere, replaced by the 50-frame one, would be gone by now
  EXPECT_EQ(shown(), DebugDraw::kSpheres);
  // After 12 frames the sphere given 11 runs out, the first to do so, which leaves one fewer.
  Frames(1);
  EXPECT_EQ(shown(), DebugDraw::kSpheres - 1);

  DebugDraw::Enabled = false;
  Frames(1);
  EXPECT_FALSE(draw->Root()->activeSelf());
  // The flag is static, so it is set back to true before the test ends. Either change takes effect
  // on the root object in the following frame.
  DebugDraw::Enabled = true;
  Frames(1);
  EXPECT_TRUE(draw->Root()->activeSelf());
}

TEST_F(UtilsWorldTest, ObjectOperations) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform(), false);
  Debug::SetActiveRecursively(root, false);
  EXPECT_FALSE(Debug::IsActive(root));
  EXPECT_FALSE(Debug::IsActive(child));
  // Null counts as inactive, and setting it active is accepted and does nothing.
  EXPECT_FALSE(Debug::IsActive(nullptr));
  Debug::SetActive(nullptr, true);
  Debug::SetActiveRecursively(root, true);
  EXPECT_TRUE(child->activeInHierarchy());
  root->transform()->set_position(Vector3(4, 0, 0));
  EXPECT_EQ(Debug::GetCentroid(root), Vector3(4, 0, 0));

  Debug::Assert(true, "fine");
  Debug::Assert(false, "broken");
  // The braces inside the last argument must come out as they are, not be read as another
  // placeholder.
  Debug::Log("{0} + {1} = {2} {3}", 1, 2.5, "three", std::string("{9}"));
  // A failed assertion logs an error and lets the program carry on.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Assert! broken"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "fine"), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "1 + 2.5 = three {9}"), 1);
}

TEST(ProfilerTest, ResultsHaveOneLinePerKey) {
  Profiler::Start("alpha");
  Profiler::Stop("alpha");
  // Stopping a key that was never started must not create a line for it.
  Profiler::Stop("never started");
  std::string results = Profiler::GetResults();
  EXPECT_NE(results.find("alpha 0 [ms] | "), std::string::npos) << results;
  EXPECT_NE(results.find(" [us]\n"), std::string::npos) << results;
  EXPECT_EQ(results.find("never started"), std::string::npos);
}

TEST(IOTest, FileOperationsReportMissingFilesAndExistingTargets) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time from sharing a directory.
  fs::path dir = fs::temp_directory_path() / ("camera-io-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  // The upper-case extension is deliberate: GetExtension is expected to return it in lower case
  // further down.
  std::string a = (dir / "a.TXT").string(), b = (dir / "b.txt").string();
  EXPECT_FALSE(IO::ReadTextFile(a).has_value());
  EXPECT_TRUE(IO::WriteTextFile(a, "hello"));
  EXPECT_EQ(IO::ReadTextFile(a).value_or(""), "hello");
  // The last argument allows overwriting: without it an existing target makes the copy fail. A
  // missing source fails even when overwriting is allowed.
  EXPECT_TRUE(IO::CopyFile(a, b, false));
  EXPECT_FALSE(IO::CopyFile(a, b, false));
  EXPECT_TRUE(IO::CopyFile(a, b, true));
  EXPECT_FALSE(IO::CopyFile((dir / "missing").string(), b, true));
  // The new name is a bare file name, and the file stays in its directory.
  IO::RenameFile(IO::ConvertFileSeparators(b), "c.txt");
  EXPECT_TRUE(IO::FileExists((dir / "c.txt").string()));
  EXPECT_FALSE(IO::FileExists(b));
  EXPECT_EQ(IO::GetExtension(a), ".txt");
  // Backslashes separate directories too, and the letter case of the name is kept.
  EXPECT_EQ(IO::GetFileName("x\\y\\z.Json"), "z.Json");
  EXPECT_EQ(IO::GetFileNameWithoutExtension("x/y/z.json"), "z");
  EXPECT_EQ(IO::ConvertFileSeparators("a\\b\\c"), "a/b/c");
  // The source directory is empty, so this shows that the target is created even with nothing to
  // copy into it.
  IO::CopyDirs((dir / "sub").string(), (dir / "copy").string());
  EXPECT_TRUE(fs::is_directory(dir / "copy"));
  EXPECT_TRUE(IO::DeleteFile(a));
  EXPECT_FALSE(IO::DeleteFile(a));
  IO::DeleteDir(dir.string());
  EXPECT_FALSE(fs::exists(dir));
}
