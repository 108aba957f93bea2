#pragma once
// Handlers called through the host as the add-in's scripts call them: a host with one
// new document, no dialog answers left over, the last status reset; at the end, every
// result chain a handler made must have been released, and none twice. Fixtures
// derived from it define their functions after HandlerFixture::SetUp().
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "platform/host/resbuf.h"
#include "platform/win/Dialogs.h"
#include "tests/module/RecordedStatus.h"

class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        win::ClearAnswers();
        g_lastStatus = 12345;
        m_liveBefore = resbufLiveCount();
        m_badBefore = resbufBadReleaseCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(resbufLiveCount(), m_liveBefore) << "a chain was not released";
        EXPECT_EQ(resbufBadReleaseCount(), m_badBefore) << "a chain was released twice";
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    CFxDocument* m_document = nullptr;

private:
    long m_liveBefore = 0;
    long m_badBefore = 0;
};
