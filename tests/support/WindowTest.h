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
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/bin")));
        ASSERT_TRUE(WriteLanguageSettings(m_dir.path() + QStringLiteral("/bin/Language.ini"), 2));
        m_pCatalogue = std::make_unique<CLanguageCatalogue>(CatalogueProgram::Lexmora, m_dir.path() + QStringLiteral("/bin/"),
                                                            m_dir.path() + u'/');
        m_pCatalogue->ExtractLanguageFiles();
        SetCurrentCatalogue(m_pCatalogue.get());
        SetPrompts(&m_prompts);
    }

    // The derived test closes its windows first.
    void TearDown() override {
        SetPrompts(nullptr);
        SetCurrentCatalogue(nullptr);
        EXPECT_TRUE(m_prompts.m_unexpected.isEmpty()) << m_prompts.m_unexpected.join(u'\n').toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CLanguageCatalogue> m_pCatalogue;
    CScriptedPrompts m_prompts;
};
