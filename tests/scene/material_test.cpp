/*
 * Clones one registered template twice and checks that the clones share their mesh while each
 * keeps a material of its own, then follows a renderer through the static list of enabled
 * renderers. That list has to reflect the object's active state, the component's own flag and
 * destruction, so the second test changes one of them at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Textures.h"

namespace {

TEST(Material, EachInstanceTintsItsOwnCopyAndSharesTheMesh) {
  eng::World world;
  auto mesh = std::make_shared<const eng::Mesh>(eng::MeshKit::Box());
  auto tmpl = std::make_unique<eng::GameObject>("Shirt");
  eng::Material mat;
  mat.baseColor = {0.2f, 0.4f, 0.8f, 1};
  mat.texture = "Textures/Fabric";
  tmpl->AddChild("Sleeve")->AddComponent<eng::MeshRenderer>(mesh, mat);
  // Ownership moves to the registry here, so everything below reaches the template through the
  // returned pointer.
  eng::GameObject* t = world.registry.AddTemplate("Clothes/Shirt", std::move(tmpl));

  eng::GameObject* a = world.Instantiate(*t);
  eng::GameObject* b = world.Instantiate(*t);
  auto* ra = a->Find("Sleeve")->GetComponent<eng::MeshRenderer>();
  auto* rb = b->Find("Sleeve")->GetComponent<eng::MeshRenderer>();
  ra->material.baseColor = {1, 0, 0, 1};
  ra->material.picture =
      std::make_shared<const eng::Picture>(eng::Textures::Checks(8, {1, 1, 1, 1}, {0, 0, 0, 1}));

  // A material held by reference would turn the sibling and the template red along with `a`.
  EXPECT_EQ(rb->material.baseColor, mat.baseColor);
  EXPECT_EQ(rb->material.picture, nullptr);
  EXPECT_EQ(t->Find("Sleeve")->GetComponent<eng::MeshRenderer>()->material.baseColor,
            mat.baseColor);
  EXPECT_EQ(ra->mesh, rb->mesh);  // geometry is shared, only the look is per object
}

TEST(Material, RenderersAreListedOnlyWhileActiveAndEnabled) {
  eng::World world;
  auto* g = world.CreateObject("Lamp");
  auto* r = g->AddComponent<eng::MeshRenderer>();
  auto listed = [&] {
    const auto& all = eng::MeshRenderer::Enabled();
    return std::find(all.begin(), all.end(), r) != all.end();
  };
  EXPECT_TRUE(listed());
  g->SetActive(false);
  EXPECT_FALSE(listed());
  g->SetActive(true);
  // The object is active again by now, so the component's own flag alone must take it off the
  // list.
  r->SetEnabled(false);
  EXPECT_FALSE(listed());
  r->SetEnabled(true);
  // Enabled again just before, so the destruction has an entry to remove.
  world.DestroyImmediate(g);
  EXPECT_TRUE(eng::MeshRenderer::Enabled().empty());
}

}  // namespace
