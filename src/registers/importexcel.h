#pragma once

// The sheet reader of the inventory import: the used area of the first
// worksheet of an .xlsx workbook copied into a grid of texts, cell by cell,
// as the regional settings print dates and numbers.

#include "platform/acompanhamento.h"
#include "platform/errors.h"

#include <QString>
#include <vector>

namespace registers {

// A grid of texts: RowCount rows by ColCount columns, addressed (column, row)
// from 0. Cells never set read as the empty text.
class TGradeTexto {
public:
    int RowCount() const { return m_linhas; }
    int ColCount() const { return m_colunas; }
    // Resizes; cells outside the new size are dropped.
    void SetTamanho(int linhas, int colunas);
    const QString& Cells(int coluna, int linha) const;
    // Grows the grid when the cell lies outside it.
    void SetCells(int coluna, int linha, const QString& texto);

private:
    int m_linhas = 0;
    int m_colunas = 0;
    std::vector<std::vector<QString>> m_celulas; // by row, only as wide as its last set cell
};

// A workbook that cannot be opened or read as .xlsx (another format, a
// damaged file, no worksheet): the message names the file and the reason.
class EExcelError : public platform::Exception {
public:
    using Exception::Exception;
};

// The most bytes one part of a workbook may inflate to: a larger part (a
// sheet, its shared texts) is refused before it is read.
inline constexpr qint64 LimiteParteDescompactada = 512LL * 1024 * 1024;
// The format's own sheet size: a cell past it is refused.
inline constexpr int MaximoLinhasPlanilha = 1048576;
inline constexpr int MaximoColunasPlanilha = 16384; // column XFD
// The format's own cell size: a cell whose text passes it is refused.
inline constexpr int MaximoCaracteresCelula = 32767;
// The most bytes one piece of markup of a part may take: a tag with its
// attributes and the blanks between them, a comment, a processing
// instruction. A workbook's markup is small (a long list of ranges in one
// attribute stays far below); a part with a larger piece is refused as
// damaged.
inline constexpr qsizetype LimiteBytesMarcacao = 1024 * 1024;

class TImportExcel {
public:
    // The path of the workbook to read.
    QString ExcelFile;
    // How many leading columns (A, B, ...) the grid keeps; 0 keeps them all.
    // Cells of the other columns are passed over unread.
    int Colunas = 0;

    // Reads the first worksheet (in the workbook's order) of ExcelFile into
    // the grid: as many rows and columns as the last row and column holding a
    // cell of the columns kept, sheet row 1 in grid row 0. Texts as they stand, numbers with the
    // regional decimal separator (15 significant digits, no grouping), cells
    // of a date or time format as the regional short date with a four-digit
    // year followed by the time when it is not midnight, booleans as "True"
    // and "False", formulas by their stored result; error values stay empty.
    // A cell that cannot be read ends the read with EExcelError "Erro na
    // linha e coluna: " with its row and column and the reason. A part that
    // inflates past LimiteParteDescompactada, or a cell past the format's
    // rows and columns, ends it with "planilha grande demais" and the size; a
    // cell whose text passes MaximoCaracteresCelula (a shared text counting
    // for the cell that shows it) ends it with "célula grande demais" and its
    // row and column, and is never held whole. A message quotes a value by
    // its TrechoDoValor. A part is refused as damaged, with a message naming
    // it, when a piece of its markup passes LimiteBytesMarcacao, when it
    // carries a DTD, or when it is in ASCII bytes but declares UTF-16 or
    // UTF-32; a part in UTF-16 or UTF-32 is read as well as one in UTF-8.
    // Whitespace and other character data between elements is dropped as
    // the parts are unzipped, never kept. The progress, when
    // given, advances once per sheet row, pending window messages run before
    // each row, and it ends at position 0 with the grid's row count as
    // maximum. Throws EExcelError when the workbook cannot be read; returns
    // true when it was.
    bool ExcelParaStringGrid(TGradeTexto& grade, platform::TAcompanhamento* progresso = nullptr);
};

// What a message quotes of a value: its first 40 characters, and "…" when
// there are more.
QString TrechoDoValor(const QString& valor);

// The regional short date format with its year widened to four digits.
QString FormatoDataPlanilha();

// How the reader prints a number cell and a date cell (serial days of the
// workbook's date system) by the current regional settings; exposed for the
// import's own tests.
QString TextoNumeroExcel(double valor);
QString TextoDataExcel(double serial, bool sistema1904);

} // namespace registers
