// The error boundary that the host calls every handler through: what a handler
// lets through is logged and fails the script's call with its description.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdError.h"
#include "src/module/Convention.h"
#include "src/module/HandlerBoundary.h"
#include "tests/module/HandlerFixture.h"

namespace {

// Records the CurrentCommand() seen inside a handler. SetUp resets it to 0 before each test.
unsigned g_commandInside = 0;

int drawingError()
{
    // Recorded before the throw, so a failing call still shows which command it ran in.
    g_commandInside = CurrentCommand();
    throw OdError(eInvalidInput, QStringLiteral("the drawing's block table is damaged"));
}

int standardError()
{
    throw std::runtime_error("out of disk space");
}

// A result set before the throw must not make the call count as finished.
int resultThenError()
{
    ReturnText(QStringLiteral("half done"));
    throw std::runtime_error("stopped halfway");
}

int unknownError()
{
    // A thrown value that is not an exception is described as "unknown error".
    throw 42;
}

int finishes()
{
    g_commandInside = CurrentCommand();
    ReturnText(QStringLiteral("done"));
    return 7;
}

// Points TMPDIR at a temporary folder, so log() reads only what this test's calls wrote.
class HandlerBoundaryTest : public HandlerFixture {
protected:
    void SetUp() override
    {
        HandlerFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        // qgetenv gives an empty value both when TMPDIR is unset and when it is set to empty, so
        // TearDown unsets it in both cases.
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        g_commandInside = 0;
    }
    void TearDown() override
    {
        // Restored before the base TearDown, in reverse order to SetUp.
        if (m_savedTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
        HandlerFixture::TearDown();
    }
    QString log() const
    {
        QFile file(m_tmp.filePath("LogFile.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_tmp;
    QByteArray m_savedTmp;
};

struct FailingCase {
    const char16_t* name;
    FunctionHandler handler;
    const char* described;   // told in the script's error and logged
};

TEST_F(HandlerBoundaryTest, WhatAHandlerLetsThroughFailsTheCallWithItsDescription)
{
    // Each handler is wrapped in AsCommand, the boundary that catches what the handler throws.
    const FailingCase cases[] = {
        {u"drawingerror", AsCommand<drawingError>, "the drawing's block table is damaged"},
        {u"standarderror", AsCommand<standardError>, "out of disk space"},
        {u"resultthenerror", AsCommand<resultThenError>, "stopped halfway"},
        {u"unknownerror", AsCommand<unknownError>, "unknown error"},
    };
    for (const FailingCase& failing : cases) {
        const QString name = QString::fromUtf16(failing.name);
        // Tags every failure below with the function's name.
        SCOPED_TRACE(name.toStdString());
        host::DefineFunction(failing.name, failing.handler);
        const host::Evaluation call = host::Evaluate("(" + name + ")");
        EXPECT_FALSE(call.ok()) << "a failed call was taken for a finished one: " << call.output.toStdString();
        // The script's output must name the function and the description: "<name> failed:
        // <description>".
        EXPECT_TRUE(call.output.contains(name + " failed: " + failing.described)) << call.output.toStdString();
        EXPECT_TRUE(log().contains(failing.described)) << log().toStdString();
    }
}

TEST_F(HandlerBoundaryTest, AHandlerThatFinishesKeepsItsResultAndStatus)
{
    // recordingStatus sits outside AsCommand, so the status recorded is the 7 that passed through
    // the boundary.
    host::DefineFunction(u"finishes", recordingStatus<AsCommand<finishes>>);
    const host::Evaluation call = host::Evaluate("(finishes)");
    EXPECT_TRUE(call.ok());
    EXPECT_EQ(call.value, "\"done\"");
    EXPECT_EQ(g_lastStatus, 7);
    // A call that finishes writes nothing to the log.
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
}

TEST_F(HandlerBoundaryTest, EachCallIsOneCommandThatEndsAlsoWhenItFails)
{
    host::DefineFunction(u"finishes", AsCommand<finishes>);
    host::DefineFunction(u"drawingerror", AsCommand<drawingError>);
    host::Evaluate("(finishes)");
    const unsigned first = g_commandInside;
    host::Evaluate("(drawingerror)");
    const unsigned second = g_commandInside;
    // Both calls ran inside a command, including the one that threw.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    // Each call got its own command.
    EXPECT_NE(first, second);
    // No command is left open after the failed call.
    EXPECT_EQ(CurrentCommand(), 0u);
}

}  // namespace
