#pragma once
// A test that runs in one new, empty document with a cleared command line.
#include "platform/host/HostKernel.h"

#include <gtest/gtest.h>

class FreshDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::TakeCommandLineOutput();
    }
    void TearDown() override { host::CloseAllDocuments(); }
};
