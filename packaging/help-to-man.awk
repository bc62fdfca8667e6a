# Turns the text `kelm --help` or `kelm COMMAND --help` prints into a man page, so the page and
# the help are one text. Variables: page (kelm, kelm-export), summary (the NAME line), version,
# date, see_also (comma-separated page names).
function escaped(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  if (text ~ /^[.']/) text = "\\&" text
  return text
}
function closeBlock() {
  if (preformatted) print ".fi"
  preformatted = 0
}
BEGIN {
  print ".\\\" Generated from the program's --help text; edit that text, not this page."
  printf ".TH %s 1 \"%s\" \"Kelm %s\" \"User Commands\"\n", toupper(page), date, version
  print ".SH NAME"
  printf "%s \\- %s\n", escaped(page), escaped(summary)
  preformatted = 0
  options = 0
}
NR == 1 && /^Usage: / {
  sub(/^Usage: /, "")
  print ".SH SYNOPSIS"
  split($0, words, " ")
  printf ".B %s\n", escaped(words[1] (words[2] !~ /^[<\[A-Z]/ ? " " words[2] : ""))
  rest = $0
  sub(/^[^ ]+/, "", rest)
  if (words[2] !~ /^[<\[A-Z]/) sub(/^ [^ ]+/, "", rest)
  sub(/^ /, "", rest)
  if (rest != "") print escaped(rest)
  print ".SH DESCRIPTION"
  next
}
/^Options:$/ {
  closeBlock()
  print ".SH OPTIONS"
  options = 1
  next
}
/^$/ {
  closeBlock()
  options = 0
  blank = 1
  next
}
options && /^  [^ ]/ {
  line = $0
  sub(/^  /, "", line)
  names = line
  sub(/  +.*$/, "", names)
  help = line
  if (help ~ /  +/) sub(/^[^ ]+( [^ ]+)*  +/, "", help); else help = ""
  print ".TP"
  printf ".B %s\n", escaped(names)
  print escaped(help)
  next
}
/^ / {
  if (!preformatted) {
    if (blank) print ".PP"
    print ".nf"
    preformatted = 1
  }
  blank = 0
  print escaped($0)
  next
}
{
  closeBlock()
  if (blank) print ".PP"
  blank = 0
  print escaped($0)
}
END {
  closeBlock()
  if (see_also != "") {
    print ".SH SEE ALSO"
    count = split(see_also, pages, ",")
    for (i = 1; i <= count; ++i)
      printf ".BR %s (1)%s\n", escaped(pages[i]), i < count ? "," : ""
  }
}
