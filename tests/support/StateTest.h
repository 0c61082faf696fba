#pragma once

#include "tests/support/Counters.h"
#include "tests/support/StateSnapshots.h"
#include "tests/support/TestProcessor.h"

/** The helpers of the framework's state, history and program tests, by the names they use there. */
namespace statetest
{
using testsupport::blobFromXml;
using testsupport::ChangeCounter;
using testsupport::GestureCounter;
using testsupport::Observed;
using testsupport::restore;
using testsupport::save;
using testsupport::setVaryRange;
using testsupport::varyRange;
using TestProcessor = testsupport::StateProcessor;
} // namespace statetest
