#pragma once
// The simple steps of a side grouped by the exact change ("gain") they make to the sum of the
// side's men: a step changes one man's cell, so its gain is the worth of the new cell minus the
// worth of the old one (ai/FastEvaluation.h), whatever the other men are.
//
// Classes are in rising gain, and the gains of any two classes differ by more than twice
// kSumErrorBound (steps closer than that share a class). So of two steps in different classes,
// the one in the higher class always gives the greater float sum: a node that wants the greatest
// (or least) sum among its steps need value only the steps of the highest (lowest) class that
// any of its men can take.
#include <vector>

#include "ai/FastMoveGeneration.h"
#include "ai/Side.h"

namespace c3d::ai {

// For one class, per step direction, the cells from which that step has the class's gain.
using StepGainClass = StepMasks;

[[nodiscard]] const std::vector<StepGainClass>& StepGainClasses(Side side);

}  // namespace c3d::ai
