#pragma once

// The windows on a program folder of their own with the English catalogue, and the user's answers
// queued: a question nobody queued an answer for fails the test.

#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/UserPrompts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

class WindowTest : public ::testing::Test {
protected:
    QString ProgramFolder() const { return m_dir.path() + QStringLiteral("/bin/"); }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
        UseLanguage(2);
        SetPrompts(&m_prompts);
    }

    // The derived test closes its windows first.
    void TearDown() override {
        SetPrompts(nullptr);
        SetCurrentCatalogue(nullptr);
        EXPECT_TRUE(m_prompts.m_unexpected.isEmpty())
            << m_prompts.m_unexpected.join(u'\n').toStdString();
    }

    // The catalogue of a language (0 Simplified Chinese, 1 Traditional Chinese, 2 English) as the
    // program reads it at start-up, its files extracted to strTemporary (by default the test's
    // folder).
    void UseLanguage(int nLanguage, const QString& strTemporary = QString()) {
        ASSERT_TRUE(
            WriteLanguageSettings(ProgramFolder() + QStringLiteral("Language.ini"), nLanguage));
        // The new catalogue is current before the old one goes, so that the current one is never
        // a freed object.
        auto pCatalogue = std::make_unique<CLanguageCatalogue>(
            CatalogueProgram::Lexmora, ProgramFolder(),
            strTemporary.isEmpty() ? m_dir.path() + u'/' : strTemporary);
        pCatalogue->ExtractLanguageFiles();
        SetCurrentCatalogue(pCatalogue.get());
        m_pCatalogue = std::move(pCatalogue);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CLanguageCatalogue> m_pCatalogue;
    CScriptedPrompts m_prompts;
};
