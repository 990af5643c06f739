// One headless frame of a scene the size of a play scene: 100 objects, 32 of them with an
// active component whose update and physics step do trivial work. The frame loop's own cost
// (finding what to call, starts, sequences, animation) is what is measured.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

class Spinner final : public engine::Cloneable<Spinner> {
public:
    float angle = 0.0f;
    int steps = 0;

protected:
    void update() override { angle += engine().time().deltaTime; }
    void fixedUpdate() override { ++steps; }
};

void BuildScene(engine::Scene& scene) {
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& o = scene.CreateObject("Object" + std::to_string(i), i % 2 ? "WhitePawn" : "BlackPawn");
        o.transform().localPosition = {static_cast<float>(i % 8), 0.0f, static_cast<float>(i / 8)};
        if (i % 3 == 0 && i < 96) o.AddComponent<Spinner>();  // 32 components
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.registry().Register(0, "Bench", BuildScene);
    engine.LoadSceneNow(0);
    engine.Frame(0.02f);
    for (auto _ : state) engine.Frame(0.02f);  // one physics step and one update per frame
    benchmark::DoNotOptimize(engine.scene().objects().size());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
