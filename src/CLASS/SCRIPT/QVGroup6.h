// QVGroup6: the variable commands, the name table they declare into, and the evaluator of the
// integer expressions and conditions that assignments and flow commands use.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>

#include "CLASS/SCRIPT/QVHash.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The value that 日時代入 stores for a unit word: 年 year, 月 month 1..12, 日 day, 時 hour,
// 分 minute; 0 for any other word.
int32_t DateTimeField(const std::tm& time, const QVString& unit);

// Values live in the program-wide variable store; names bound here last for the whole run.
class QVGroup6 {
 public:
  static constexpr int32_t kStackSize = 32;
  static constexpr int32_t kTokenSize = 255;
  // Parentheses nested deeper than this count as the value 0.
  static constexpr int32_t kMaxNesting = 255;

  void Execute(QVText& text);

  // The value of the variable bound to name (without "$"); 0 when unbound.
  int32_t VarValue(const QVString& name) const;
  // Decimal for integers, 真 or 偽 for flags, the text for strings; empty when unbound.
  QVString VarToString(const QVString& name) const;
  // Sums, products and parentheses over decimal numbers and $variables, wrapping in 32 bits.
  // Anything malformed has a defined value: division by 0 gives 0, an operator where a value
  // belongs counts as 0 and is left for the next rule.
  int32_t Evaluate(const QVString& text);
  // Comparisons joined by "&"; a part without a comparison is a bare variable name.
  bool Condition(const QVString& text);

  QVHash& Names() { return names_; }
  // The kind 1..5 that a 変数名称 kind word declares (個別整数, 個別真偽, 個別文字, 全体整数,
  // 全体真偽); 0 for any other word, which declares nothing.
  static int32_t KindOfWord(const QVString& word);
  // How many variables of that kind the store keeps (indexes 0 up to it); 0 for no kind.
  static int32_t IndexesOfKind(int32_t kind);
  // Hears every name that a command or expression looks up in vain (the script tools use it).
  void SetUnboundNameObserver(std::function<void(const QVString&)> observer) {
    unboundObserver_ = std::move(observer);
  }

 private:
  struct Cell {
    int32_t op = 0;  // the operator byte; 0 for a value
    int32_t value = 0;
  };

  const QVHashItem* Lookup(const QVString& name) const;
  void Declare(QVText& text);
  void Assign(QVText& text);
  void AssignRandom(QVText& text);
  void AssignDateTime(QVText& text);
  void Erase(QVText& text);

  void NextToken();
  int32_t TokenValue(const char* token) const;
  void ParseSum();
  void ParseTerm();
  void ParseFactor();
  void Apply(int32_t op);
  void Push(Cell cell);
  Cell Pop();
  bool Compare(const QVString& part);

  QVHash names_;
  std::function<void(const QVString&)> unboundObserver_;
  Cell token_;
  Cell left_;
  Cell right_;
  Cell stack_[kStackSize];
  QVString expression_;
  int32_t position_ = 0;
  int32_t depth_ = 0;
  int32_t nesting_ = 0;
};

}  // namespace qv
