// A survey's result as people read it and as JSON.
#pragma once

#include <string>

#include "survey_run.h"

namespace varnak::cli {

// The short summary printed on standard output.
std::string SurveySummary(const SurveyPlan& plan, const SurveyResult& result);

// The same as a JSON object. Only "seconds" and "floorsPerSecond" depend on
// the run rather than on the seeds.
std::string SurveyJson(const SurveyPlan& plan, const SurveyResult& result);

}  // namespace varnak::cli
