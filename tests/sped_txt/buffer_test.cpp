/*
 * Checks how lines travel through TTXTClass: Add normalises a line and holds it in Conteudo, and
 * WriteBuffer appends what is held to the file named beforehand. A positive LinhasBuffer makes Add
 * write by itself once that many lines are held, and a successful write then empties the buffer;
 * at zero the lines stay. Most tests start from Engine, which supplies a temporary folder, a file
 * name and the delimiter. The last ones cover the error hook, the order in which a TSPED block is
 * cleared, and the state of a new object.
 */
#include "sped/txt/txtclass.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using sped::TTXTClass;

namespace {

// Opened without text mode, so CR LF pairs reach the comparisons unchanged. The check is an EXPECT
// because the fatal ASSERT form cannot be used in a function that returns a value.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// dir is declared before path because the path is built from it. LinhasBuffer is left at its
// initial zero, so a test that wants automatic writing sets it itself.
struct Engine {
    QTemporaryDir dir;
    TTXTClass t;
    QString path;
    Engine() : path(dir.filePath("out.txt")) {
        t.SetDelimitador("|");
        t.SetNomeArquivo(path);
    }
};

} // namespace

TEST(Buffer, FlushesAtLinhasBuffer) {
    Engine e;
    e.t.SetLinhasBuffer(1000);
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(e.t.Add(QStringLiteral("|C170|%1").arg(i)), i);
    EXPECT_FALSE(QFile::exists(e.path));
    // The index returned is the line's place in the buffer it filled, 999, even though that buffer
    // has been written and emptied by the time Add returns.
    EXPECT_EQ(e.t.Add(QStringLiteral("|0000|Ação – ç")), 999);
    EXPECT_TRUE(e.t.Conteudo().isEmpty());

    const QByteArray bytes = readAll(e.path);
    EXPECT_EQ(bytes.count("\r\n"), 1000);
    EXPECT_EQ(bytes.count('\n'), 1000);
    EXPECT_TRUE(bytes.startsWith("|C170|0|\r\n")) << "no byte-order mark";
    EXPECT_TRUE(bytes.endsWith("|0000|A\xE7\xE3o \x96 \xE7|\r\n"));

    // the next buffer is appended, not overwritten
    e.t.Add("|9999|1");
    e.t.WriteBuffer();
    EXPECT_TRUE(readAll(e.path).endsWith("\x96 \xE7|\r\n|9999|1|\r\n"));
}

TEST(Buffer, AddRules) {
    Engine e;
    e.t.SetTrimString(true);
    e.t.SetLinhasBuffer(2);
    EXPECT_EQ(e.t.Add("  \t "), -1);     // empty after trimming: not added, not counted
    EXPECT_EQ(e.t.Add("  |0001|0 "), 0); // trimmed, delimiter appended
    EXPECT_FALSE(QFile::exists(e.path));
    EXPECT_EQ(e.t.Add("|0990|2|", false), 1); // no delimiter appended; second line flushes
    EXPECT_EQ(readAll(e.path), QByteArray("|0001|0|\r\n|0990|2|\r\n"));
}

// Since nothing leaves the buffer, a second WriteBuffer appends the same line again and the file
// holds it twice. Whoever works with zero has to clear the lines or call Reset before writing
// anew.
TEST(Buffer, LinhasBufferZeroKeepsLines) {
    Engine e;
    e.t.Add("|A");
    e.t.WriteBuffer();
    EXPECT_EQ(e.t.Conteudo().size(), 1);
    e.t.WriteBuffer();
    EXPECT_EQ(readAll(e.path), QByteArray("|A|\r\n|A|\r\n"));
}

// Lines changed in the buffer by its holder are written as they stand then.
TEST(Buffer, WritesTheLinesAsChangedInTheBuffer) {
    Engine e;
    e.t.SetLinhasBuffer(3);
    e.t.Add("|A");
    e.t.Add("|B");
    // Replaces |B| in place. The closing delimiter is appended by Add and not by the write, so a
    // line put in directly has to bring its own.
    e.t.Conteudo()[1] = QStringLiteral("|Ç|");
    e.t.Add("|C"); // the third line: the buffer is written
    e.t.Add("|D");
    e.t.Add("|E");
    // The third Add emptied the buffer, so the first line held now is |D|; it is dropped before
    // being written and only |E| reaches the file.
    e.t.Conteudo().removeFirst();
    e.t.WriteBuffer();
    EXPECT_EQ(readAll(e.path), QByteArray("|A|\r\n|\xC7|\r\n|C|\r\n|E|\r\n"));
}

TEST(Buffer, EmptyBufferCreatesEmptyFile) {
    Engine e;
    e.t.WriteBuffer();
    EXPECT_TRUE(QFile::exists(e.path));
    EXPECT_TRUE(readAll(e.path).isEmpty());
}

TEST(Buffer, ResetDeletesFileAndLines) {
    Engine e;
    e.t.Add("|A");
    e.t.WriteBuffer();
    e.t.Reset();
    EXPECT_TRUE(e.t.Conteudo().isEmpty());
    EXPECT_FALSE(QFile::exists(e.path));
    e.t.Reset(); // a missing file is fine
}

TEST(Buffer, WriteErrorsKeepTheLines) {
    Engine e;
    // Ten lines are never reached, so Add does not write. The limit still has to be positive: a
    // successful write would then empty the buffer, and a size of 1 after each failure shows that
    // the lines are dropped only once written.
    e.t.SetLinhasBuffer(10);
    e.t.Add("|A");

    TTXTClass noName;
    noName.Add("|A");
    try {
        noName.WriteBuffer();
        FAIL();
    } catch (const sped::ETXTClassErro& ex) {
        EXPECT_EQ(ex.message(), QStringLiteral("\"NomeArquivo\" não especificado"));
    }
    EXPECT_EQ(noName.Conteudo().size(), 1);

    e.t.SetNomeArquivo(e.dir.filePath("missing/out.txt"));
    try {
        e.t.WriteBuffer();
        FAIL();
    } catch (const platform::EFileError& ex) {
        EXPECT_TRUE(ex.message().contains(QStringLiteral("não existe"))) << ex.message().toStdString();
    }
    EXPECT_EQ(e.t.Conteudo().size(), 1);

    e.t.SetNomeArquivo(e.dir.path()); // a folder cannot be opened as a file
    try {
        e.t.WriteBuffer();
        FAIL();
    } catch (const platform::EFileError& ex) {
        EXPECT_TRUE(ex.message().startsWith(QStringLiteral("Não foi possível abrir o arquivo")));
    }
    EXPECT_EQ(e.t.Conteudo().size(), 1);
}

TEST(Buffer, LoadFromFile) {
    Engine e;
    e.t.Add(QStringLiteral("|0000|ç"));
    e.t.Add("|0001|0");
    e.t.WriteBuffer();
    TTXTClass other;
    EXPECT_THROW(other.LoadFromFile(), sped::ETXTClassErro);
    other.SetNomeArquivo(e.path);
    other.Add("|old");
    // Loading replaces what is held, so |old| is gone, and decodes the file's single-byte ç back
    // to text.
    other.LoadFromFile();
    EXPECT_EQ(other.Conteudo(), QStringList({QStringLiteral("|0000|ç|"), "|0001|0|"}));
}

TEST(Check, CallsOnErrorOnlyWhenFalse) {
    TTXTClass t;
    t.Check(false, "sem gancho"); // no hook: silent
    QStringList got;
    t.SetOnError([&](const QString& m) { got << m; });
    t.Check(true, "ok");
    t.Check(false, "CNPJ inválido");
    // Further arguments fill %1 and %2, whether text or number.
    t.Check(false, "%1: campo %2", QStringLiteral("0150"), 3);
    EXPECT_EQ(got, QStringList({QStringLiteral("CNPJ inválido"), "0150: campo 3"}));
}

// The overrides log how many lines are held when each is called. LiberaRegistros still sees the
// one line and CriaRegistros sees none, so the buffer is cleared between the two; a block may read
// its lines while releasing but not while creating.
TEST(TSPED, LimpaRegistrosOrder) {
    struct Block : sped::TSPED {
        QStringList calls;
        void CriaRegistros() override { calls << "cria:" + QString::number(Conteudo().size()); }
        void LiberaRegistros() override { calls << "libera:" + QString::number(Conteudo().size()); }
    } b;
    b.Add("|X");
    b.LimpaRegistros();
    EXPECT_EQ(b.calls, QStringList({"libera:1", "cria:0"}));
    EXPECT_EQ(b.DT_INI(), 0);
    EXPECT_FALSE(b.Gravado());
}

TEST(TTXTClass, StateAfterCreation) {
    TTXTClass t;
    EXPECT_EQ(t.LinhasBuffer(), 0);
    EXPECT_TRUE(t.NomeArquivo().isEmpty());
    EXPECT_TRUE(t.Delimitador().isEmpty());
    EXPECT_TRUE(t.CurMascara().isEmpty());
    EXPECT_FALSE(t.TrimString());
    EXPECT_FALSE(t.ReplaceDelimitador());
    EXPECT_FALSE(bool(t.OnError()));
    EXPECT_TRUE(t.Conteudo().isEmpty());
    // A negative limit is stored as zero, which means no automatic writing.
    t.SetLinhasBuffer(-3);
    EXPECT_EQ(t.LinhasBuffer(), 0);
    EXPECT_EQ(t.LFill("x"), "x"); // no delimiter until one is set
}
