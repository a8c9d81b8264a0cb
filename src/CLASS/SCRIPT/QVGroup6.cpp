// QVGroup6: 変数名称, 変数代入, 乱数代入, 日時代入, 変数消去, and the expression evaluator.
#include "CLASS/SCRIPT/QVGroup6.h"

#include <cstdio>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "PLATFORM/Platform.h"
#include "RUNTIME/Random.h"

namespace qv {

namespace {

// Shift-JIS words of the commands.
constexpr const char* kKindWords[] = {
    "\x8c\xc2\x95\xca\x90\xae\x90\x94",  // 個別整数, kind 1
    "\x8c\xc2\x95\xca\x90\x5e\x8b\x55",  // 個別真偽, kind 2
    "\x8c\xc2\x95\xca\x95\xb6\x8e\x9a",  // 個別文字, kind 3
    "\x91\x53\x91\xcc\x90\xae\x90\x94",  // 全体整数, kind 4
    "\x91\x53\x91\xcc\x90\x5e\x8b\x55",  // 全体真偽, kind 5
};
// Assign sets a flag for exactly this word and clears it for any other text, and VarToString gives
// the same two words back.
constexpr const char* kTrue = "\x90\x5e";   // 真
constexpr const char* kFalse = "\x8b\x55";  // 偽

// KindOfWord returns the place in kKindWords plus one, so these values and the order of that table
// have to change together.
enum Kind : int32_t {
  kGameInt = 1,
  kGameFlag = 2,
  kGameString = 3,
  kGlobalInt = 4,
  kGlobalFlag = 5
};

bool IsOperator(uint8_t b) {
  return b == '*' || b == '/' || b == '%' || b == '+' || b == '-' || b == '(' || b == ')';
}

// 24 bytes hold the longest 64-bit number: 19 digits, a sign and the closing zero make 21.
QVString Decimal(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  return QVString(buf);
}

bool IsComparison(uint8_t b) { return b == '=' || b == '!' || b == '<' || b == '>'; }

// Bytes to step at i of s: a lead byte and its follower go together.
int32_t StepAt(const QVString& s, int32_t i) {
  // A lead byte cut off at the end of the text counts as one byte, so a step never leads past
  // Length.
  return IsSjisLeadByte(s.ByteAt(i)) && i + 1 < s.Length() ? 2 : 1;
}

QVString Tail(const QVString& s, int32_t from) { return s.Substring(from, s.Length() - from); }

// Other kinds are ignored here and in StoreFlag, so callers may call both in a row without testing
// the kind: at most one of the two writes.
void StoreInt(const QVHashItem& v, int32_t value) {
  if (v.kind == kGameInt) VariableStore().SetInt(v.index, value);
  if (v.kind == kGlobalInt) VariableStore().SetGlobalInt(v.index, value);
}

void StoreFlag(const QVHashItem& v, bool on) {
  if (v.kind == kGameFlag) VariableStore().SetFlag(v.index, on);
  if (v.kind == kGlobalFlag) VariableStore().SetGlobalFlag(v.index, on);
}

}  // namespace

// std::tm counts years from 1900 and months from 0, so a tm_year of 100 gives 2000 and a tm_mon of
// 11 gives 12.
int32_t DateTimeField(const std::tm& time, const QVString& unit) {
  if (unit.Equals("\x94\x4e")) return time.tm_year + 1900;  // 年
  if (unit.Equals("\x8c\x8e")) return time.tm_mon + 1;      // 月
  if (unit.Equals("\x93\xfa")) return time.tm_mday;         // 日
  if (unit.Equals("\x8e\x9e")) return time.tm_hour;         // 時
  if (unit.Equals("\x95\xaa")) return time.tm_min;          // 分
  return 0;
}

void QVGroup6::Execute(QVText& text) {
  if (!text.HasRequiredArgs()) return;
  switch (text.GetCode()) {
    case CodeIn(6, command::kDeclare): Declare(text); break;
    case CodeIn(6, command::kAssign): Assign(text); break;
    case CodeIn(6, command::kAssignRandom): AssignRandom(text); break;
    case CodeIn(6, command::kAssignDateTime): AssignDateTime(text); break;
    case CodeIn(6, command::kErase): Erase(text); break;
    default: break;
  }
}

// The pointer stays good while the table lives, since items are neither moved nor removed. Callers
// rely on this when they keep it across Evaluate, which does further lookups.
const QVHashItem* QVGroup6::Lookup(const QVString& name) const {
  const QVHashItem* v = names_.Find(name);
  if (v == nullptr && unboundObserver_) unboundObserver_(name);
  return v;
}

int32_t QVGroup6::KindOfWord(const QVString& word) {
  for (int32_t k = 0; k < 5; ++k) {
    if (word.Equals(kKindWords[k])) return k + 1;
  }
  return 0;
}

int32_t QVGroup6::IndexesOfKind(int32_t kind) {
  switch (kind) {
    case kGameInt:
    case kGlobalInt: return QVFlag::kIntCount;
    case kGameFlag:
    case kGlobalFlag: return QVFlag::kFlagCount;
    case kGameString: return QVFlag::kStringCount;
    default: return 0;
  }
}

// The arguments come as kind word, index, name. Declaring a name again adds a second item that
// Find never reaches, so the first kind and index stay in force.
void QVGroup6::Declare(QVText& text) {
  const int32_t kind = KindOfWord(text.ArgString(0));
  if (kind != 0) names_.Insert(text.ArgString(2), kind, text.ArgInt(1));
}

// The kind of the target decides how the value is read: "12+3" stores 15 in an integer, but the
// four characters themselves in a string.
void QVGroup6::Assign(QVText& text) {
  const QVHashItem* v = Lookup(text.ArgString(0));
  if (v == nullptr) return;
  const QVString value = text.ArgString(1);
  switch (v->kind) {
    case kGameInt:
    case kGlobalInt: StoreInt(*v, Evaluate(value)); break;
    case kGameFlag:
    // The text is compared as it stands, not evaluated: "1" or a $name clears the flag.
    case kGlobalFlag: StoreFlag(*v, value.Equals(kTrue)); break;
    case kGameString:
      // A leading "$" makes all the rest one variable name, whose value is copied as text.
      // Otherwise the argument is stored literally.
      VariableStore().SetString(v->index,
                                value.ByteAt(0) == '$' ? VarToString(Tail(value, 1)) : value);
      break;
    default: break;
  }
}

void QVGroup6::AssignRandom(QVText& text) {
  const int32_t n = text.ArgInt(1);
  if (n <= 0) return;  // no number lies in 0 .. n - 1
  // The number is drawn before the name is looked up, so a draw takes place even when the name is
  // unbound.
  const auto r = static_cast<int32_t>(Random(static_cast<uint32_t>(n)));
  const QVHashItem* v = Lookup(text.ArgString(0));
  if (v == nullptr) return;
  StoreInt(*v, r);
  // A flag is set by every result but 0: with n = 4, the results 1, 2 and 3 set it.
  StoreFlag(*v, r != 0);
  if (v->kind == kGameString) VariableStore().SetString(v->index, Decimal(r));
}

void QVGroup6::AssignDateTime(QVText& text) {
  const QVHashItem* v = Lookup(text.ArgString(0));
  if (v == nullptr) return;
  std::tm local{};
  // When the clock can't be read, the variable keeps its old value. Flags have no date form and
  // are left alone in either case.
  if (!LocalTimeNow(local)) return;
  const int32_t value = DateTimeField(local, text.ArgString(1));
  StoreInt(*v, value);
  if (v->kind == kGameString) VariableStore().SetString(v->index, Decimal(value));
}

// Only the value goes back to 0, false or empty. The name stays bound and can be assigned again.
void QVGroup6::Erase(QVText& text) {
  const QVHashItem* v = Lookup(text.ArgString(0));
  if (v == nullptr) return;
  StoreInt(*v, 0);
  StoreFlag(*v, false);
  if (v->kind == kGameString) VariableStore().SetString(v->index, "");
}

// Every kind has a number here, so flags can be added up in an expression and strings holding
// digits can be compared.
int32_t QVGroup6::VarValue(const QVString& name) const {
  const QVHashItem* v = Lookup(name);
  if (v == nullptr) return 0;
  const QVFlag& store = VariableStore();
  switch (v->kind) {
    case kGameInt: return store.GetInt(v->index);
    case kGameFlag: return store.GetFlag(v->index) ? 1 : 0;
    case kGameString: return store.GetString(v->index).ToInt();
    case kGlobalInt: return store.GetGlobalInt(v->index);
    case kGlobalFlag: return store.GetGlobalFlag(v->index) ? 1 : 0;
    default: return 0;
  }
}

QVString QVGroup6::VarToString(const QVString& name) const {
  const QVHashItem* v = Lookup(name);
  if (v == nullptr) return QVString("");
  const QVFlag& store = VariableStore();
  switch (v->kind) {
    case kGameInt: return Decimal(store.GetInt(v->index));
    case kGameFlag: return QVString(store.GetFlag(v->index) ? kTrue : kFalse);
    case kGameString: return store.GetString(v->index);
    case kGlobalInt: return Decimal(store.GetGlobalInt(v->index));
    case kGlobalFlag: return QVString(store.GetGlobalFlag(v->index) ? kTrue : kFalse);
    default: return QVString("");
  }
}

// Recursive descent with one token of look-ahead: the parse methods push values and Apply folds
// two into one. "2+3*4" pushes 2, 3 and 4, folds 3*4 to 12, then 2+12 to 14. The state lives in
// members, so a call must finish before the next begins. Text left after the first complete sum is
// ignored.
int32_t QVGroup6::Evaluate(const QVString& text) {
  depth_ = 0;
  nesting_ = 0;
  expression_ = text;
  position_ = 0;
  NextToken();
  ParseSum();
  return Pop().value;
}

// Reads one operator byte or one value into token_ and moves position_ behind it. A value is
// resolved at once, so the parser never sees names.
void QVGroup6::NextToken() {
  const uint8_t first = expression_.ByteAt(position_);
  if (IsOperator(first)) {
    token_ = Cell{first, 0};
    ++position_;
    return;
  }
  char token[kTokenSize + 1];
  int32_t n = 0;
  int32_t p = position_;
  while (p < expression_.Length()) {
    const uint8_t b = expression_.ByteAt(p);
    // A "$" inside a token starts the next one: "$a$b" gives two values with no operator between
    // them, and the sum ends after the first.
    if (IsOperator(b) || (b == '$' && p != position_)) break;
    const int32_t step = StepAt(expression_, p);
    // Bytes beyond kTokenSize are dropped while p still moves on, so an overlong token is passed
    // over whole and the closing zero always has room.
    for (int32_t k = 0; k < step && n < kTokenSize; ++k) {
      token[n++] = static_cast<char>(expression_.ByteAt(p + k));
    }
    p += step;
  }
  token[n] = '\0';
  position_ = p;
  token_ = Cell{0, TokenValue(token)};
}

// The first byte decides: a digit means a number, "$" a variable, and anything else, a leading
// space included, counts as 0.
int32_t QVGroup6::TokenValue(const char* token) const {
  if (token[0] >= '0' && token[0] <= '9') return Atoi(token);
  if (token[0] == '$') return VarValue(QVString(token + 1));
  return 0;
}

void QVGroup6::ParseSum() {
  ParseTerm();
  while (token_.op == '+' || token_.op == '-') {
    // The operator is saved because NextToken overwrites token_. Applying it inside the loop
    // groups from the left: "10-4-3" is 6-3 = 3.
    const int32_t op = token_.op;
    NextToken();
    ParseTerm();
    Apply(op);
  }
}

// Binds tighter than ParseSum and also groups from the left: "7/2*2" is 3*2 = 6, as the division
// drops the fraction first.
void QVGroup6::ParseTerm() {
  ParseFactor();
  while (token_.op == '*' || token_.op == '/' || token_.op == '%') {
    const int32_t op = token_.op;
    NextToken();
    ParseFactor();
    Apply(op);
  }
}

// Each way through pushes one value, which Apply needs to find its two operands.
void QVGroup6::ParseFactor() {
  if (token_.op == '(' && nesting_ < kMaxNesting) {
    ++nesting_;
    NextToken();
    ParseSum();
    --nesting_;
    if (token_.op == ')') NextToken();  // a missing ")" is tolerated
    return;
  }
  // A "(" beyond kMaxNesting is taken as a plain 0, which bounds the recursion.
  if (token_.op == 0 || token_.op == '(') {
    Push(Cell{0, token_.op == 0 ? token_.value : 0});
    NextToken();
    return;
  }
  // The operator stays in token_ for the caller, which is how a sign works: "-5" becomes 0-5.
  // After another operator the same rule makes "2*-3" into 2*0-3 = -3.
  Push(Cell{});
}

void QVGroup6::Apply(int32_t op) {
  // The right operand was pushed last and comes off first; the order matters for "-", "/" and "%".
  right_ = Pop();
  left_ = Pop();
  const int32_t a = left_.value;
  const int32_t b = right_.value;
  // Signed overflow is undefined in C++, so these results are formed unsigned: 2147483647 + 1
  // becomes INT32_MIN.
  const auto ua = static_cast<uint32_t>(a);
  const auto ub = static_cast<uint32_t>(b);
  // Division by 0 gives 0; INT32_MIN / -1 wraps to INT32_MIN as every other result wraps, with
  // a remainder of 0 (the machine's division would trap on both).
  const bool wraps = a == INT32_MIN && b == -1;
  int32_t r = 0;
  switch (op) {
    case '+': r = static_cast<int32_t>(ua + ub); break;
    case '-': r = static_cast<int32_t>(ua - ub); break;
    case '*': r = static_cast<int32_t>(ua * ub); break;
    case '/': r = b == 0 ? 0 : wraps ? INT32_MIN : a / b; break;
    case '%': r = b == 0 || wraps ? 0 : a % b; break;
    default: break;
  }
  Push(Cell{0, r});
}

// A full stack drops the value and an empty one pops as 0, so no expression can index outside
// stack_.
void QVGroup6::Push(Cell cell) {
  if (depth_ < kStackSize) stack_[depth_++] = cell;
}

QVGroup6::Cell QVGroup6::Pop() { return depth_ > 0 ? stack_[--depth_] : Cell{}; }

// Parts are tested from the left and the first false one ends the work, so names in later parts
// are not looked up.
bool QVGroup6::Condition(const QVString& text) {
  int32_t start = 0;
  for (int32_t p = 0; p < text.Length(); p += StepAt(text, p)) {
    if (text.ByteAt(p) != '&') continue;
    if (!Compare(text.Substring(start, p - start))) return false;
    start = p + 1;
  }
  return Compare(Tail(text, start));
}

bool QVGroup6::Compare(const QVString& part) {
  int32_t k = 0;
  while (k < part.Length() && !IsComparison(part.ByteAt(k))) k += StepAt(part, k);
  // The part goes to VarValue as written, so the bare form is "b", whereas a comparison needs
  // "$b".
  if (k >= part.Length()) return VarValue(part) != 0;
  const uint8_t op = part.ByteAt(k);
  const bool withEquals = part.ByteAt(k + 1) == '=';
  // With $a = 4, "$a+1>=5" splits into "$a+1" and "5" and holds as 5 >= 5. The first result is
  // kept in a local because the second Evaluate resets the parser.
  const int32_t a = Evaluate(part.Substring(0, k));
  const int32_t b = Evaluate(Tail(part, k + (withEquals ? 2 : 1)));
  switch (op) {
    // A single "=" or "!" is no comparison and gives false whatever the sides are.
    case '=': return withEquals && a == b;
    case '!': return withEquals && a != b;
    case '<': return withEquals ? a <= b : a < b;
    case '>': return withEquals ? a >= b : a > b;
    default: return false;
  }
}

}  // namespace qv
