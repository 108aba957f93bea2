; A script with defun, locals, mapcar, foreach and nested lists.
(defun sum-column (rows index / total)
  (setq total 0)
  (foreach row rows
    (setq total (+ total (nth index row))))
  total)

;| rows of (name quantity price) |;
(setq rows '(("bolt" 10 0.5) ("nut" 4 0.25) ("washer" 2 0.1)))
(setq names (mapcar 'car rows))
(princ (strcat "items: " (itoa (length names)) "\n"))
(princ (sum-column rows 1))
(terpri)
(prin1 (mapcar '(lambda (r) (list (car r) (* (cadr r) (caddr r)))) rows))
(terpri)
(princ (boundp 'total))
(princ)
